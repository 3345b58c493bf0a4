#pragma once

#include "platform/graphics/bitmap.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

namespace graphicstest {

// Compares every pixel of `actual` with `expected(x, y)` and reports the first
// one that differs, with both values, instead of a wall of failures.
inline ::testing::AssertionResult pixelsMatch(const platform::Bitmap& actual,
                                              const std::function<QRgb(int, int)>& expected)
{
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb want = expected(x, y);
            const QRgb got = actual.pixel(x, y);
            if (got != want) {
                return ::testing::AssertionFailure() << "first differing pixel (" << x << ", " << y << "): got 0x"
                                                     << QString::number(got, 16).toStdString() << ", expected 0x"
                                                     << QString::number(want, 16).toStdString();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A bitmap whose pixels are given row by row.
inline platform::Bitmap bitmapOf(int width, int height, std::initializer_list<QRgb> pixels)
{
    platform::Bitmap bitmap(width, height);
    int i = 0;
    for (const QRgb p : pixels) {
        bitmap.setPixel(i % width, i / width, p);
        ++i;
    }
    return bitmap;
}

} // namespace graphicstest
