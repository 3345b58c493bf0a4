// A picture file a user picks (in the picture page or the options window):
// BMP and icons by our own readers, anything else by Qt's image readers.
#include "fuzzsupport.h"

#include "platform/automation/picture.h"

#include <QGuiApplication>
#include <QImage>

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication<QGuiApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString error;
    const ComPtr<IPicture> picture = loadPictureData(fuzzsupport::bytesOf(data, size), {}, &error);
    if (!picture) {
        FUZZ_REQUIRE(!error.isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(!picture->Image().isNull());
    return 0;
}
