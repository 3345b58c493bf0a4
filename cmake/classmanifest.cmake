# platform_add_class_manifest(<target>
#     CLASSES {clsid} [{clsid}...]
#     [PROGIDS <progid>={clsid} ...]
#     [INSTALL_DESTINATION <dir>]
#     [COMPONENT_DESTINATIONS <component>=<dir> ...])
#
# Lets hosts find the classes of control library <target> without
# registration: after each build of <target> a class manifest is written
# beside the library file, named after it with ".classes" added
# ("libqvdeck32.so.classes"), listing the class ids the library serves and the
# ProgIDs that name them. A host that does not find a class in the registry
# reads the manifests in the program's folder; a manifest names no path, so
# the library is always the file beside it (platform/hosting/classlookup.h).
#
# Each ProgID is given with the class id it names, and that class id must be
# one of CLASSES. With INSTALL_DESTINATION the manifest is installed there too,
# and with COMPONENT_DESTINATIONS in each folder for its install component;
# it belongs in the same folder as the installed library.
#
#   platform_add_class_manifest(qvdeck32
#     CLASSES {42674AEA-87BE-101C-ABBC-00AA00A25549} {42674AEE-87BE-101C-ABBC-00AA00A25549}
#     PROGIDS QVCARDS.QvCardsCtrl.1={42674AEA-87BE-101C-ABBC-00AA00A25549})
function(platform_add_class_manifest target)
  cmake_parse_arguments(M "" "INSTALL_DESTINATION" "CLASSES;PROGIDS;COMPONENT_DESTINATIONS" ${ARGN})
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "platform_add_class_manifest(${target}): unexpected arguments: ${M_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT M_CLASSES)
    message(FATAL_ERROR "platform_add_class_manifest(${target}): CLASSES names no class id")
  endif()

  # CMake's expressions have no counted repetition: spell out the hex digits.
  string(REPEAT "[0-9A-Fa-f]" 4 hex4)
  set(clsid_regex "^{${hex4}${hex4}-${hex4}-${hex4}-${hex4}-${hex4}${hex4}${hex4}}$")

  set(content "# Classes served by $<TARGET_FILE_NAME:${target}>, for hosts that find\n")
  string(APPEND content "# controls beside the program without registration.\n")
  set(known)
  foreach(clsid IN LISTS M_CLASSES)
    if(NOT clsid MATCHES "${clsid_regex}")
      message(FATAL_ERROR "platform_add_class_manifest(${target}): \"${clsid}\" is no class id in braces")
    endif()
    string(TOUPPER "${clsid}" clsid)
    list(APPEND known "${clsid}")
    string(APPEND content "class ${clsid}\n")
  endforeach()
  foreach(entry IN LISTS M_PROGIDS)
    if(NOT entry MATCHES "^([A-Za-z][A-Za-z0-9._-]*)=(.*)$")
      message(FATAL_ERROR "platform_add_class_manifest(${target}): \"${entry}\" is not <progid>={clsid}")
    endif()
    set(progid "${CMAKE_MATCH_1}")
    string(TOUPPER "${CMAKE_MATCH_2}" clsid)
    if(NOT clsid IN_LIST known)
      message(FATAL_ERROR
        "platform_add_class_manifest(${target}): ProgID ${progid} names ${clsid}, which is not among CLASSES")
    endif()
    string(APPEND content "progid ${progid} ${clsid}\n")
  endforeach()

  # Staged under its final name, then copied beside the library when the
  # library is built, so that a clean build tree gets it back with the library.
  set(staged "${CMAKE_CURRENT_BINARY_DIR}/classmanifest/$<TARGET_FILE_NAME:${target}>.classes")
  file(GENERATE OUTPUT "${staged}" CONTENT "${content}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${staged}" "$<TARGET_FILE:${target}>.classes"
    COMMENT "Writing the class manifest of ${target}"
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES "$<TARGET_FILE:${target}>.classes")
  if(M_INSTALL_DESTINATION)
    install(FILES "${staged}" DESTINATION "${M_INSTALL_DESTINATION}")
  endif()
  foreach(entry IN LISTS M_COMPONENT_DESTINATIONS)
    if(NOT entry MATCHES "^([A-Za-z0-9_]+)=(.+)$")
      message(FATAL_ERROR "platform_add_class_manifest(${target}): \"${entry}\" is not <component>=<dir>")
    endif()
    install(FILES "${staged}" DESTINATION "${CMAKE_MATCH_2}" COMPONENT "${CMAKE_MATCH_1}")
  endforeach()
endfunction()
