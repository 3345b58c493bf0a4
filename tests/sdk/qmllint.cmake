# cmake -DQMLLINT=<qmllint> -DSOURCE=<the tree> -DIMPORT=<the built QML folder> -P qmllint.cmake
#
# Runs qmllint on every QML file of the tree (build folders left out), with
# the card's QML module as built on its import path; fails, with qmllint's
# words, on the first file it is not clean on.
if(NOT QMLLINT)
  message(FATAL_ERROR "qmllint was not found (Debian: qt6-declarative-dev-tools)")
endif()
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*.qml")
list(FILTER files EXCLUDE REGEX "^build/")
if(NOT files)
  message(FATAL_ERROR "no QML file found under ${SOURCE}")
endif()
set(failed)
foreach(file IN LISTS files)
  execute_process(COMMAND "${QMLLINT}" -I "${IMPORT}" "${SOURCE}/${file}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 AND NOT err MATCHES "Warning|Error")
    message(STATUS "clean: ${file}")
  else()
    message(STATUS "qmllint on ${file} (${rc}):\n${out}${err}")
    list(APPEND failed "${file}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "qmllint is not clean on: ${failed}")
endif()
