// The copy of a bitmap to a painter's target: whichever way it goes, it lands
// in the memory the painter draws into, among what the painter draws before
// and after it.

#include "platform/graphics/paintercopy.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QString>

using namespace platform;

namespace {

// The first pixel of `image` that differs from `expected(x, y)`, or success.
::testing::AssertionResult imageMatches(const QImage& image, const std::function<QRgb(int, int)>& expected)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb got = image.pixel(x, y);
            const QRgb want = expected(x, y);
            if (got != want)
                return ::testing::AssertionFailure() << "first differing pixel (" << x << ", " << y << "): got 0x"
                                                     << QString::number(got, 16).toStdString() << ", expected 0x"
                                                     << QString::number(want, 16).toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The host paints its background, the bitmap is copied over it, and the host
// paints again across both. A host that takes a copy of its image while it
// paints (to hand it on, to keep it) shares its pixels: a write that
// detached the image would leave the bitmap, or the host's later painting,
// in memory the other never sees.
TEST(CopyBitmapToPainter, LandsWhereThePainterDraws_beforeAndAfter_whetherTheImageIsSharedOrNot)
{
    struct Case {
        const char* name;
        QImage::Format format; // RGB32 takes the copy into memory, ARGB32 the painter's
        bool sharedBeforePainting;
        bool sharedWhilePainting;
    };
    const Case cases[] = {
        {"an image of its own, copied into its memory", QImage::Format_RGB32, false, false},
        {"an image shared with another before the painter began", QImage::Format_RGB32, true, false},
        {"an image shared while the painter is on it", QImage::Format_RGB32, false, true},
        {"an image of another format, copied by the painter", QImage::Format_ARGB32_Premultiplied, false, true},
    };
    Bitmap card(4, 3);
    card.fill(0xFF102030u);
    const QRect cardAt(2, 1, 4, 3);
    const QRect laterFill(5, 0, 3, 6);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage host(8, 6, c.format);
        host.fill(0xFF000000u);
        QImage kept;
        if (c.sharedBeforePainting) kept = host;
        {
            QPainter painter(&host);
            painter.fillRect(host.rect(), QColor(0xFF, 0xFF, 0xFF));
            if (c.sharedWhilePainting) kept = host;
            copyBitmapToPainter(painter, cardAt.topLeft(), card);
            painter.fillRect(laterFill, QColor(0xC0, 0x00, 0x00));
        }
        EXPECT_TRUE(imageMatches(host, [&](int x, int y) -> QRgb {
            if (laterFill.contains(x, y)) return 0xFFC00000u;
            if (cardAt.contains(x, y)) return 0xFF102030u;
            return 0xFFFFFFFFu;
        }));
        if (c.sharedBeforePainting) {
            EXPECT_EQ(kept.pixel(0, 0), 0xFF000000u) << "the other image keeps its pixels";
        }
    }
}

// A screen of 1.5 device pixels to the pixel: a bitmap of that density,
// placed at (2, 2), covers the device pixels from (3, 3) on, pixel for pixel,
// into the image's memory and through the painter alike; one of 2 at (1, 1)
// from (2, 2). A ratio that is not positive draws nothing.
TEST(CopyBitmapToPainter, FractionalDensity_placesEveryDevicePixelWhereItsPointFalls)
{
    Bitmap card(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) card.setPixel(x, y, 0xFF000000u | QRgb(0x100000 * (x + 1) + 0x10 * (y + 1)));
    const struct {
        const char* name;
        QImage::Format format;
        qreal ratio;
        QPoint at;
        QPoint device;
    } cases[] = {
        {"1.5, into the image's memory", QImage::Format_RGB32, 1.5, {2, 2}, {3, 3}},
        {"1.5, through the painter", QImage::Format_ARGB32_Premultiplied, 1.5, {2, 2}, {3, 3}},
        {"2, into the image's memory", QImage::Format_RGB32, 2.0, {1, 1}, {2, 2}},
        {"not positive: nothing", QImage::Format_RGB32, 0.0, {1, 1}, {-100, -100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage host(12, 10, c.format);
        host.setDevicePixelRatio(c.ratio > 0 ? c.ratio : 1.0);
        host.fill(0xFFFFFFFFu);
        {
            QPainter painter(&host);
            copyBitmapToPainter(painter, c.at, card, c.ratio);
        }
        const QRect placed(c.device, card.size());
        EXPECT_TRUE(imageMatches(host, [&](int x, int y) -> QRgb {
            return placed.contains(x, y) ? card.pixel(x - c.device.x(), y - c.device.y()) : 0xFFFFFFFFu;
        }));
    }
}
