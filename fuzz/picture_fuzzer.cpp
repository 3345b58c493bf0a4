// A picture's stored form, as a control's stored properties hold it: loaded
// into a picture object, drawn, asked for its image and saved again.
//
// Loading and drawing at two sizes must take well under the 5 s alarm in
// CPU time, so that the fuzzer finds a way round the budgets of a metafile
// picture as a crash.
#include "fuzzsupport.h"

#include "platform/automation/picture.h"
#include "platform/automation/stream.h"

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
    const fuzzsupport::CpuClock clock;
    ComPtr<IPicture> picture = createEmptyPicture();
    auto persist = picture.query<IPersistStream>();
    FUZZ_REQUIRE(persist != nullptr);
    ComPtr<IStream> in = createMemoryStream(fuzzsupport::bytesOf(data, size));
    if (failed(persist->Load(in.get()))) {
        std::int16_t type = PICTYPE_UNINITIALIZED;
        picture->get_Type(&type);
        FUZZ_REQUIRE(type == PICTYPE_NONE); // a failed load leaves the picture empty
        return 0;
    }
    std::int32_t width = 0, height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);

    static QImage small(32, 32, QImage::Format_ARGB32_Premultiplied);
    static QImage large(512, 512, QImage::Format_ARGB32_Premultiplied);
    for (QImage* target : {&small, &large}) {
        target->fill(Qt::transparent);
        QPainter painter(target);
        picture->Render(painter, target->rect());
    }
    picture->Image();
    FUZZ_REQUIRE(clock.seconds() < fuzzsupport::mostDrawingSeconds);
    QList<QRgb> palette;
    picture->get_Palette(&palette);

    // What loaded saves again, and the saved form loads.
    ComPtr<IStream> out = createMemoryStream();
    FUZZ_REQUIRE(succeeded(persist->Save(out.get(), true)));
    ComPtr<IPicture> again = createEmptyPicture();
    ComPtr<IStream> saved = createMemoryStream(streamBytes(out.get()));
    FUZZ_REQUIRE(succeeded(again.query<IPersistStream>()->Load(saved.get())));
    return 0;
}
