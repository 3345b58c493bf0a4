# cmake -DBUILD_DIR=<this tree's build> -DPREFIX=<scratch prefix> -P installkit.cmake
#
# Installs the host kit, its install component "sdk" alone, to a scratch
# prefix afresh, and checks that it holds what a host needs: the versioned
# libraries, the card library with its class manifest where the hosting
# library finds them, the packages, the QML module and the tools. The tests
# that build programs outside the tree use that prefix alone.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component sdk --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing failed (${rc}):\n${out}\n${err}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
foreach(wanted
    "/libqvplatform\\.so\\.1$" "/libqvplatform\\.so$" "/libqvcardhost_widgets\\.so\\.1$"
    "/qvcontrols/libqvdeck32\\.so$" "/qvcontrols/libqvdeck32\\.so\\.classes$" "/qvcontrols/libzolrt60\\.so$"
    "/qvcontrols/libzolres32\\.so$" "/QvCardHostConfig\\.cmake$" "/qvcardhost\\.pc$" "/QvCardDeck/qmldir$"
    "/QvCardDeck/qvcardquick\\.qmltypes$" "include/qvcardhost/qvcard\\.h$" "libexec/qvcardhost/qvcontrolclass$"
    "libexec/qvcardhost/qvregctl$")
  set(found ${installed})
  list(FILTER found INCLUDE REGEX "${wanted}")
  if(NOT found)
    message(FATAL_ERROR "the kit's install has nothing like ${wanted}:\n${installed}")
  endif()
endforeach()
# The game stays out, and so do its private libraries.
list(FILTER installed INCLUDE REGEX "games/|vorbix")
if(installed)
  message(FATAL_ERROR "the kit's install holds the game's files: ${installed}")
endif()
# The versioned libraries know their SONAME.
file(GLOB platform "${PREFIX}/lib*/libqvplatform.so.1" "${PREFIX}/lib/*/libqvplatform.so.1")
execute_process(COMMAND objdump -p ${platform} OUTPUT_VARIABLE dynamic)
if(NOT dynamic MATCHES "SONAME +libqvplatform\\.so\\.1")
  message(FATAL_ERROR "libqvplatform.so.1 has no SONAME libqvplatform.so.1:\n${dynamic}")
endif()
