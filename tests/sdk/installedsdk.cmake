# cmake -DBUILD_DIR=<this tree's build> -DEXAMPLE=<examples/cardhand> -DWORK=<scratch folder>
#       [-DGENERATOR=<generator>] [-DLAUNCHER=<compiler launcher>]
#       [-DCXX_COMPILER=<compiler>] [-DCXX_FLAGS=<flags>] [-DEXE_LINKER_FLAGS=<flags>] -P installedsdk.cmake
#
# Installs the tree to a prefix under WORK, then configures and builds the
# card hand example from outside the tree against the installed host kit
# alone, runs it headless with a scripted click on its third card and checks
# the events it prints. The class registry is an empty file: the example
# finds the card beside the installed hosting library.
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run("installing" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
file(GLOB_RECURSE config "${prefix}/*/QvCardHostConfig.cmake")
if(NOT config)
  message(FATAL_ERROR "the install has no QvCardHost package")
endif()

set(configure ${CMAKE_COMMAND} -S "${EXAMPLE}" -B "${WORK}/build" "-DCMAKE_PREFIX_PATH=${prefix}")
if(GENERATOR)
  list(APPEND configure -G "${GENERATOR}")
endif()
if(LAUNCHER)
  list(APPEND configure "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
endif()
# The example is built as the tree was: libraries built with the sanitizers
# leave their runtime to the program, so the program must be built with them.
if(CXX_COMPILER)
  list(APPEND configure "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()
if(CXX_FLAGS)
  list(APPEND configure "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
endif()
if(EXE_LINKER_FLAGS)
  list(APPEND configure "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
endif()
run("configuring the example" ${configure})
run("building the example" ${CMAKE_COMMAND} --build "${WORK}/build")

run("running the example" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
  "QVPLATFORM_REGISTRY=${WORK}/registry.ini" "${WORK}/build/cardhand" --seed 7 --click 3)
message(STATUS "The example printed:\n${output}")

# The click on the third card: its mouse events with their arguments, the
# click, and the turn to its back, which the card announces with Change.
foreach(expected
    "Card3 MouseDown(Button=1, Shift=0, X=20, Y=30)"
    "Card3 MouseUp(Button=1, Shift=0, X=20, Y=30)"
    "Card3 Click()"
    "Card3 Change()")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the example did not print \"${expected}\"")
  endif()
endforeach()
