// The metafile reader: a stored metafile read whole into its records (which
// must then pass the checker), drawn, written again and read back to the
// same records.
//
// What drawing costs is held as well as what the reader survives: the
// geometry handed to QPainter must lie where it can be seen (a probe device
// takes it instead of drawing), and drawing at two sizes must take well
// under the 5 s alarm in CPU time, so that the fuzzer finds a way round the
// budgets as a crash.
#include "fuzzsupport.h"

#include "fuzz/paintprobe.h"
#include "platform/graphics/metafile/metafilechecker.h"
#include "platform/graphics/metafile/metafilecodec.h"
#include "platform/graphics/metafile/metafileplayer.h"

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
    const fuzzsupport::CpuClock clock;
    if (!readMetafile(bytes, metafile, &enhanced).isEmpty()) return 0;
    FUZZ_REQUIRE(MetafileChecker::check(metafile).isEmpty());

    // Drawn small and large, the large one placed to cut the frame.
    static QImage small(48, 48, QImage::Format_ARGB32_Premultiplied);
    static QImage large(512, 512, QImage::Format_ARGB32_Premultiplied);
    for (QImage* target : {&small, &large}) {
        target->fill(Qt::transparent);
        QPainter painter(target);
        const QRectF place = target == &small ? QRectF(target->rect()) : QRectF(-64, 32, 640, 448);
        playMetafile(painter, metafile, place);
    }
    FUZZ_REQUIRE(clock.seconds() < fuzzsupport::mostDrawingSeconds);
    {
        paintprobe::Probe probe(QSize(512, 512));
        QPainter painter(&probe);
        playMetafile(painter, metafile, QRectF(-64, 32, 640, 448));
        painter.end();
        FUZZ_REQUIRE(paintprobe::within(probe, QRectF(-64, 32, 640, 448)));
    }

    const QByteArray written = writeMetafile(metafile, enhanced);
    Metafile again;
    bool enhancedAgain = false;
    FUZZ_REQUIRE(readMetafile(written, again, &enhancedAgain).isEmpty());
    FUZZ_REQUIRE(enhancedAgain == enhanced);
    FUZZ_REQUIRE(writeMetafile(again, enhancedAgain) == written);
    return 0;
}
