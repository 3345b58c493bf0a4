# platform_add_resources(<target> <module> ENTRIES <type>/<id>=<file> ...)
#
# Embeds files into <target> under the resource prefix "/<module>", each at
# "<type>/<id>" (for example "bitmap/201"), where the platform's resource
# lookup finds them through the module's handle. Entries are stored
# uncompressed: the pictures are read on the way to a window's first frame,
# and inflating them there costs more than the space they would save. <module> must be the module's
# file name without "lib", extension or case: "qvdeck32" for libqvdeck32.so.
function(platform_add_resources target module)
  cmake_parse_arguments(R "" "" "ENTRIES" ${ARGN})
  set(files)
  foreach(entry IN LISTS R_ENTRIES)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} alias)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 file)
    if(NOT IS_ABSOLUTE "${file}")
      set(file "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endif()
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    list(APPEND files "${file}")
  endforeach()
  qt_add_resources(${target} "${target}_${module}_resources" PREFIX "/${module}"
    OPTIONS --no-compress FILES ${files})
endfunction()
