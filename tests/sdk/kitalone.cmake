# cmake -DSOURCE=<the tree> -DWORK=<scratch build folder> [-DGENERATOR=<generator>] -P kitalone.cmake
#
# Configures the tree with VORBIX_BUILD_GAME=OFF, as docs/sdk.md tells, and
# checks that the build holds the card library and the host kit and no
# target of the game.
file(REMOVE_RECURSE "${WORK}")
set(configure ${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}" -DVORBIX_BUILD_GAME=OFF -DVORBIX_BUILD_TESTS=OFF
  -DVORBIX_BUILD_BENCHMARKS=OFF)
if(GENERATOR)
  list(APPEND configure -G "${GENERATOR}")
endif()
execute_process(COMMAND ${configure} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the kit alone failed (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK}" --target help
  RESULT_VARIABLE rc OUTPUT_VARIABLE targets ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "listing the targets failed (${rc}):\n${err}")
endif()
foreach(wanted qvdeck32 qvplatform qvcardhost_widgets qvcontrolclass qvregctl)
  if(NOT targets MATCHES "(^|\n)${wanted}:")
    message(FATAL_ERROR "the kit alone has no target ${wanted}:\n${targets}")
  endif()
endforeach()
foreach(game vorbix vorbix_table vorbix_windows)
  if(targets MATCHES "(^|\n)${game}:")
    message(FATAL_ERROR "the kit alone builds the game's ${game}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
