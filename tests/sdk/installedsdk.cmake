# cmake -DPREFIX=<installed kit> -DEXAMPLE=<examples/cardhand> -DWORK=<scratch folder>
#       [-DGENERATOR=<generator>] [-DLAUNCHER=<compiler launcher>]
#       [-DCXX_COMPILER=<compiler>] [-DCXX_FLAGS=<flags>] [-DEXE_LINKER_FLAGS=<flags>] -P installedsdk.cmake
#
# Configures and builds the card hand example from outside the tree against
# the kit installed at PREFIX (installkit.cmake) alone, runs it headless with
# a scripted click on its third card and checks what it prints. The class
# registry is an empty file: the example finds the card in the kit's
# controls folder, beside the installed hosting library.
file(REMOVE_RECURSE "${WORK}")
set(prefix "${PREFIX}")

include(${CMAKE_CURRENT_LIST_DIR}/outsidebuild.cmake)
build_outside("${EXAMPLE}" "${WORK}/build" "${prefix}")

run("running the example" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
  "QVPLATFORM_REGISTRY=${WORK}/registry.ini" "${WORK}/build/cardhand" --seed 7 --click 3)
message(STATUS "The example printed:\n${output}")

# The click on the third card, and its turn to its back.
expect("${output}" "Card3 clicked" "Card3 face down")
