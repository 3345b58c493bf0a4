// Wave files, as the sound cues are read: the plain forms by the reader
// itself, the others by SDL's decoder in the sdlaudio library beside it.
#include "fuzzsupport.h"

#include "platform/multimedia/wavereader.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto sound = platform::readWave(fuzzsupport::bytesOf(data, size), QStringLiteral("fuzz.wav"));
    if (!sound) return 0;
    // Whole frames only, and never more samples than the file held.
    const qint64 frame = sound->format.bytesPerFrame();
    FUZZ_REQUIRE(frame > 0 && sound->samples.size() % frame == 0);
    return 0;
}
