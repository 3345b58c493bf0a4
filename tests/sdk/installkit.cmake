# cmake -DBUILD_DIR=<this tree's build> -DPREFIX=<scratch prefix> -P installkit.cmake
#
# Installs the whole build to a scratch prefix afresh: the host kit, the
# Designer plugin and the QML module with the rest. The tests that build
# programs outside the tree use that prefix alone.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing failed (${rc}):\n${out}\n${err}")
endif()
file(GLOB_RECURSE config "${PREFIX}/*/QvCardHostConfig.cmake")
file(GLOB_RECURSE pc "${PREFIX}/*/qvcardhost.pc")
file(GLOB_RECURSE qmldir "${PREFIX}/*/qmldir")
list(FILTER qmldir INCLUDE REGEX "/QvCardDeck/qmldir$")
foreach(what config pc qmldir)
  if(NOT ${what})
    message(FATAL_ERROR "the install has no ${what} of the host kit")
  endif()
endforeach()
