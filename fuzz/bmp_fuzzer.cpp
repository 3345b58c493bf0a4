// BMP images: a file's bytes, or an image resource without the file header.
#include "fuzzsupport.h"

#include "platform/graphics/bmpcodec.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    BmpImage image;
    const BmpError loaded = loadBmp(bytes, image);
    QSize inspected;
    const BmpError checked = inspectBmp(bytes, inspected);
    // Inspecting decides as loading does, but for pixels it never decodes.
    FUZZ_REQUIRE(loaded == checked || (checked == BmpError::None && loaded == BmpError::Malformed));
    if (loaded != BmpError::None) {
        FUZZ_REQUIRE(image.bitmap.isNull());
        return 0;
    }
    FUZZ_REQUIRE(image.bitmap.size() == inspected);

    // A corner region decodes to the same pixels as the whole image.
    const QRect corner(0, 0, (inspected.width() + 1) / 2, (inspected.height() + 1) / 2);
    Bitmap region;
    FUZZ_REQUIRE(loadBmpRegion(bytes, corner, region) == BmpError::None);
    FUZZ_REQUIRE(region.size() == corner.size());
    for (int y = 0; y < corner.height(); ++y)
        for (int x = 0; x < corner.width(); ++x) FUZZ_REQUIRE(region.pixel(x, y) == image.bitmap.pixel(x, y));

    // What was read writes back to an image that reads again to the same size.
    BmpImage again;
    FUZZ_REQUIRE(loadBmp(saveBmp(image.bitmap), again) == BmpError::None);
    FUZZ_REQUIRE(again.bitmap.size() == image.bitmap.size());
    return 0;
}
