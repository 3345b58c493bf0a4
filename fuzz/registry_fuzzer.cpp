// The class registry's file.
#include "fuzzsupport.h"

#include "platform/registry/classregistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto tree = platform::parseRegistryFile(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (!tree) return 0;
    // What the registry writes back reads as the same keys and values.
    const auto again = platform::parseRegistryFile(platform::registryFileBytes(*tree));
    FUZZ_REQUIRE(again && *again == *tree);
    return 0;
}
