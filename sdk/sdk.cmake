# The host kit (install component "sdk"): everything a program outside this
# tree needs to place a card, installed alone with
#
#   cmake --install <build> --component sdk --prefix <prefix>
#
# It is the card as Qt widgets (QvCard, and the typed class QvCardDeck) and
# the host side of the platform under them (the widget that hosts a control,
# ControlWidget, the variant type, the result codes and the smart pointer),
# with the headers those include and the versioned shared libraries behind
# them; the card library itself with its class manifest and the maker's
# libraries it needs, where the hosting library finds them without
# registration; the QML module and the Designer plugin where Qt's files are
# found; the tools (qvcontrolclass, which writes a typed class for any
# control, qvregctl, which registers a control library and lists stale
# entries, and the test container qvcontainer); the CMake package QvCardHost
# and the pkg-config package qvcardhost:
#
#   find_package(QvCardHost 1.0 REQUIRED)
#   target_link_libraries(myhost PRIVATE QvCardHost::widgets)   # or QvCardHost::hosting
#
#   c++ -std=c++20 main.cpp $(pkg-config --cflags --libs qvcardhost)
#
# The package and the target are named after what they give, a host for the
# card control, not after this tree's folders, so that the platform's
# libraries can be split or renamed without breaking a single outside build.
# The folders are cmake/install.cmake's.
include(CMakePackageConfigHelpers)

set(QVCARDHOST_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/qvcardhost)
set(QVCARDHOST_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QvCardHost)

# The headers, kept at their paths under the tree's root, so that a host
# writes the same #include lines inside and outside this tree.
set(sdk_headers
  platform/com/comptr.h
  platform/com/guid.h
  platform/com/hresult.h
  platform/com/unknown.h
  platform/automation/dispatch.h
  platform/automation/picture.h
  platform/automation/stream.h
  platform/automation/variant.h
  platform/hosting/classobjecthold.h
  platform/hosting/controlcontainer.h
  platform/hosting/controlerror.h
  platform/hosting/controleventargs.h
  platform/hosting/controlwidget.h
  platform/hosting/variantconversion.h)
foreach(header IN LISTS sdk_headers)
  get_filename_component(dir "${header}" DIRECTORY)
  install(FILES "${PROJECT_SOURCE_DIR}/${header}" DESTINATION "${QVCARDHOST_INCLUDE_DIR}/${dir}" COMPONENT sdk)
endforeach()

install(FILES ${QVCARDHOST_WIDGETS_HEADERS} DESTINATION ${QVCARDHOST_INCLUDE_DIR} COMPONENT sdk)

# The libraries a host links, versioned: the platform's, and the card's widgets.
set(QVCARDHOST_LIBRARIES qvplatform qvcardhost_widgets)
install(TARGETS ${QVCARDHOST_LIBRARIES} LIBRARY DESTINATION ${QVCARDHOST_INSTALL_LIBDIR} COMPONENT sdk)
# The card library and what it loads, in the folder the hosting library
# searches after the program's own (its manifest: cardctl/CMakeLists.txt).
# Their RUNPATH stays $ORIGIN, as in the game's folder: the platform library
# they need is the one the host has loaded already, which the dynamic
# loader takes by its SONAME.
install(TARGETS qvdeck32 zolrt60 zolres32 LIBRARY DESTINATION ${QVCARDHOST_INSTALL_CONTROLSDIR} COMPONENT sdk)
install(TARGETS qvcontrolclass qvcardhost_qvregctl qvcontainer RUNTIME DESTINATION ${QVCARDHOST_INSTALL_TOOLSDIR}
  COMPONENT sdk)

# The QML module's folder, for the package to tell programs that load it.
set(QVCARDHOST_QML_DIR "${QT6_INSTALL_QML}")
if(NOT QVCARDHOST_QML_DIR)
  set(QVCARDHOST_QML_DIR "${CMAKE_INSTALL_LIBDIR}/qt6/qml")
endif()
set(QVCARDHOST_SOVERSION ${PROJECT_VERSION_MAJOR})
if(NOT QVCARDHOST_HAS_QUICK)
  set(QVCARDHOST_HAS_QUICK OFF)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QvCardHostConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QvCardHostConfig.cmake
  INSTALL_DESTINATION ${QVCARDHOST_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR QVCARDHOST_INCLUDE_DIR QVCARDHOST_INSTALL_LIBDIR QVCARDHOST_INSTALL_CONTROLSDIR
            QVCARDHOST_INSTALL_TOOLSDIR QVCARDHOST_QML_DIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QvCardHostConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QvCardHostConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/QvCardHostConfigVersion.cmake
  DESTINATION ${QVCARDHOST_CMAKE_DIR} COMPONENT sdk)

# The pkg-config package. Its prefix is found from where the file lies, so the
# installed tree may be moved.
set(QVCARDHOST_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH QVCARDHOST_PC_TO_PREFIX "/${QVCARDHOST_PKGCONFIG_DIR}" "/")
string(REGEX REPLACE "/$" "" QVCARDHOST_PC_TO_PREFIX "${QVCARDHOST_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/qvcardhost.pc.in ${CMAKE_CURRENT_BINARY_DIR}/qvcardhost.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qvcardhost.pc DESTINATION ${QVCARDHOST_PKGCONFIG_DIR} COMPONENT sdk)

# The reference of the card control's classes, generated from its type library.
set(QVCARDHOST_REFERENCE ${CMAKE_BINARY_DIR}/docs/qvdeck32-reference.md)
set(typelib ${PROJECT_SOURCE_DIR}/cardctl/res/qvdeck32.typelib.json)
set(strings ${PROJECT_SOURCE_DIR}/cardctl/res/qvdeck32.strings)
add_custom_command(OUTPUT ${QVCARDHOST_REFERENCE}
  COMMAND ${CMAKE_COMMAND} -DTYPELIB=${typelib} -DSTRINGS=${strings} -DERRORS=380
          -DPROGID=QVCARDS.QvCardsCtrl.1 -DLIBRARY=libqvdeck32.so -DOUTPUT=${QVCARDHOST_REFERENCE}
          -P ${PROJECT_SOURCE_DIR}/cmake/typelibdoc.cmake
  DEPENDS ${typelib} ${strings} ${PROJECT_SOURCE_DIR}/cmake/typelibdoc.cmake
  COMMENT "Writing the card control's reference from its type library"
  VERBATIM)
add_custom_target(sdk_reference ALL DEPENDS ${QVCARDHOST_REFERENCE})
install(FILES ${QVCARDHOST_REFERENCE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/qvcardhost COMPONENT sdk)
install(FILES ${PROJECT_SOURCE_DIR}/docs/sdk.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/qvcardhost COMPONENT sdk)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/qvcardhost/examples COMPONENT sdk)
