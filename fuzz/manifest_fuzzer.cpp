// Class manifests beside the program.
#include "fuzzsupport.h"

#include "platform/hosting/classlookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString why;
    const auto manifest = platform::parseClassManifest(QByteArrayView(data, static_cast<qsizetype>(size)),
                                                       QStringLiteral("fuzz.classes"), &why);
    // A refused manifest always says why.
    FUZZ_REQUIRE(manifest || !why.isEmpty());
    return 0;
}
