# Included by the scripts that build programs outside the tree against the
# installed kit (cmake -P). They are built as the tree was: libraries built
# with the sanitizers leave their runtime to the program, so the program must
# be built with them. Reads GENERATOR, LAUNCHER, CXX_COMPILER, CXX_FLAGS and
# EXE_LINKER_FLAGS when given.

# run(<what> <command>...): runs the command; what it printed, standard
# output then standard error (where QML's console.log goes), in `output`.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# build_outside(<source> <build> <prefix>): configures and builds a CMake project against the kit.
function(build_outside source build prefix)
  set(configure ${CMAKE_COMMAND} -S "${source}" -B "${build}" "-DCMAKE_PREFIX_PATH=${prefix}")
  if(GENERATOR)
    list(APPEND configure -G "${GENERATOR}")
  endif()
  if(LAUNCHER)
    list(APPEND configure "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
  endif()
  if(CXX_COMPILER)
    list(APPEND configure "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
  endif()
  if(CXX_FLAGS)
    list(APPEND configure "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
  endif()
  if(EXE_LINKER_FLAGS)
    list(APPEND configure "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
  endif()
  run("configuring ${source}" ${configure})
  run("building ${source}" ${CMAKE_COMMAND} --build "${build}")
endfunction()

# expect(<output> <line>...): every line is in the output.
function(expect output)
  foreach(expected IN LISTS ARGN)
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "\"${expected}\" was not printed; the output was:\n${output}")
    endif()
  endforeach()
endfunction()
