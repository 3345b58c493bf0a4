# platform_add_folder(<folder> SOURCES <file>... [USES <use>...] [PRIVATE_USES <lib>...])
#
# One folder of the platform layer. The platform is one shared library,
# libqvplatform.so (target qvplatform), made of every folder's code: a program
# that loads it loads one library where it loaded one a folder, and the
# dynamic loader looks each symbol up past one library of ours instead of
# ten. What a folder may use (docs/architecture.md) is still decided and
# enforced folder by folder:
#
# - platform_<folder>_code, an object library, compiles the folder's sources
#   with the include folders of what it USES only: another platform folder
#   (com, module, registry, graphics, automation, ole, ...), or a Qt module
#   (Qt6::Core, Qt6::Gui, Qt6::Widgets);
# - platform_<folder>_layering, a shared library of the folder's objects
#   linked with nothing but the layering libraries of the folders it uses
#   (and so what those stand on) and its Qt modules, every symbol resolved
#   (-Wl,--no-undefined): a call into a folder it may not use fails the
#   build. It lies in the build folder only; nothing loads or installs it;
# - platform_<folder>, an interface library, is what everything else links:
#   qvplatform with the folder's own Qt modules.
#
# PRIVATE_USES are libraries the folder's code links without passing them on
# (the dynamic loader's library, ${CMAKE_DL_LIBS}).
include_guard(GLOBAL)

# Sanitized builds leave the sanitizer runtime to the program, so a library
# of theirs never resolves every symbol on its own: no layering libraries.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(PLATFORM_LAYERING_CHECK OFF)
else()
  set(PLATFORM_LAYERING_CHECK ON)
endif()

function(platform_add_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;PRIVATE_USES")
  set(code platform_${folder}_code)
  add_library(${code} OBJECT ${arg_SOURCES})
  target_include_directories(${code} PUBLIC ${PROJECT_SOURCE_DIR})

  set(layering_links ${arg_PRIVATE_USES})
  set(qt_modules)
  foreach(use IN LISTS arg_USES)
    if(use MATCHES "^Qt6::")
      target_link_libraries(${code} PUBLIC ${use})
      list(APPEND layering_links ${use})
      list(APPEND qt_modules ${use})
    elseif(use STREQUAL "ole")
      # Header-only: its interfaces, and the automation they stand on.
      target_link_libraries(${code} PUBLIC platform_automation_code)
      list(APPEND layering_links platform_automation_layering)
    else()
      target_link_libraries(${code} PUBLIC platform_${use}_code)
      list(APPEND layering_links platform_${use}_layering)
    endif()
  endforeach()
  if(arg_PRIVATE_USES)
    target_link_libraries(${code} PRIVATE ${arg_PRIVATE_USES})
  endif()

  if(PLATFORM_LAYERING_CHECK)
    set(layering platform_${folder}_layering)
    add_library(${layering} SHARED $<TARGET_OBJECTS:${code}>)
    # Passed on, as a folder's code is: a folder may use what the folders it
    # uses stand on (every folder names GUIDs and result codes of com).
    target_link_libraries(${layering} PUBLIC ${layering_links})
    target_link_options(${layering} PRIVATE -Wl,--no-undefined)
    set_target_properties(${layering} PROPERTIES AUTOMOC OFF
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/layering)
  endif()

  add_library(platform_${folder} INTERFACE)
  target_link_libraries(platform_${folder} INTERFACE qvplatform ${qt_modules})
endfunction()
