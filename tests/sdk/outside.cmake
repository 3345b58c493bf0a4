# cmake -DPREFIX=<installed kit> -DSOURCE=<tests/sdk> -DEXAMPLES=<examples> -DWORK=<scratch folder>
#       [-DGENERATOR=…] [-DLAUNCHER=…] [-DCXX_COMPILER=…] [-DCXX_FLAGS=…] [-DEXE_LINKER_FLAGS=…]
#       -P outside.cmake
#
# Builds programs outside the tree against the kit installed at PREFIX alone:
# the hand of five QvCards driven by QTest (handtest) and the click probe of
# the typed class, each with CMake and again with pkg-config and nothing
# else; a form made by uic; a class the kit's generator writes from the
# installed card library; and the Qt Quick example, a QGuiApplication. Runs
# each headless and checks what it prints. The display tests (realclick.sh)
# run the probes and the Qt Quick hand again with a real click.
include(${CMAKE_CURRENT_LIST_DIR}/outsidebuild.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

build_outside("${SOURCE}/outside" "${WORK}/cmake" "${PREFIX}")
build_outside("${EXAMPLES}/qmlhand" "${WORK}/qmlhand" "${PREFIX}")

# The hand test and the probe again, from the pkg-config package alone.
file(GLOB_RECURSE pc "${PREFIX}/*/qvcardhost.pc")
get_filename_component(pcdir "${pc}" DIRECTORY)
function(pkg_flags out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pcdir}" pkg-config ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config ${ARGN} failed: ${err}")
  endif()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()
pkg_flags(pkgflags --cflags --libs qvcardhost)
pkg_flags(testflags --cflags --libs qvcardhost Qt6Test)
pkg_flags(qtlibexec --variable=libexecdir Qt6Core)
separate_arguments(pkgflags UNIX_COMMAND "${pkgflags}")
separate_arguments(testflags UNIX_COMMAND "${testflags}")
separate_arguments(cxxflags UNIX_COMMAND "${CXX_FLAGS}")
separate_arguments(ldflags UNIX_COMMAND "${EXE_LINKER_FLAGS}")
if(NOT CXX_COMPILER)
  set(CXX_COMPILER c++)
endif()
run("building the probe with pkg-config" ${CXX_COMPILER} -std=c++20 ${cxxflags}
  "${SOURCE}/outside/clickprobe.cpp" -o "${WORK}/clickprobe-pc" ${pkgflags} ${ldflags})
# Its test class needs moc, as any QTest program built without CMake does.
file(MAKE_DIRECTORY "${WORK}/handtest-pc")
run("moc on the hand test" "${qtlibexec}/moc" "${SOURCE}/outside/handtest.cpp" -o "${WORK}/handtest-pc/handtest.moc")
run("building the hand test with pkg-config" ${CXX_COMPILER} -std=c++20 ${cxxflags} -fPIC -I "${WORK}/handtest-pc"
  "${SOURCE}/outside/handtest.cpp" -o "${WORK}/handtest-pc/handtest" ${testflags} ${ldflags})

set(env ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
  "QVPLATFORM_REGISTRY=${WORK}/registry.ini")
foreach(test "${WORK}/cmake/handtest" "${WORK}/handtest-pc/handtest")
  run("running ${test}" ${env} "${test}")
  expect("${output}" "Totals: 7 passed, 0 failed")
endforeach()
foreach(probe "${WORK}/cmake/clickprobe" "${WORK}/clickprobe-pc")
  run("running ${probe}" ${env} "${probe}" --click)
  expect("${output}" "Value 12\n" "Click() by SIGNAL()" "Click() by pointer")
endforeach()

run("running the form" ${env} "${WORK}/cmake/formprobe")
expect("${output}" "Value 12 Suit 2 CardBack 8" "white yes red yes")

run("running the generated class" ${env} "${WORK}/cmake/classprobe")
expect("${output}" "HandCard Suit 1 Value 7")

run("running the Qt Quick example" ${env} "${WORK}/qmlhand/qmlhand" --click 3)
expect("${output}" "Card3 clicked" "Card3 face down")
