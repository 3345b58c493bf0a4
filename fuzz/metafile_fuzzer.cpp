// The metafile reader: a stored metafile read whole into its records (which
// must then pass the checker), drawn into a small image, written again and
// read back to the same records.
#include "fuzzsupport.h"

#include "platform/graphics/metafilecodec.h"
#include "platform/graphics/metafilechecker.h"
#include "platform/graphics/metafileplayer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication<QGuiApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Metafile metafile;
    bool enhanced = false;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!readMetafile(bytes, metafile, &enhanced).isEmpty()) return 0;
    FUZZ_REQUIRE(MetafileChecker::check(metafile).isEmpty());

    // One target for the run: what is drawn matters, not where.
    static QImage target(48, 48, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    {
        QPainter painter(&target);
        playMetafile(painter, metafile, QRectF(target.rect()));
    }

    const QByteArray written = writeMetafile(metafile, enhanced);
    Metafile again;
    bool enhancedAgain = false;
    FUZZ_REQUIRE(readMetafile(written, again, &enhancedAgain).isEmpty());
    FUZZ_REQUIRE(enhancedAgain == enhanced);
    FUZZ_REQUIRE(writeMetafile(again, enhancedAgain) == written);
    return 0;
}
