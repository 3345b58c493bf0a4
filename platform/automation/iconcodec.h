#pragma once

// Icon file images (ICO, and CUR with the same layout) as pictures store
// them: one or more images, each a 32-bit device-independent bitmap with its
// alpha channel followed by a 1-bit mask. Private to the automation library.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace platform {

// Largest icon side, as the icon directory can state it.
constexpr int maxIconSide = 256;

// The largest 32-bit image of an icon file image, as ARGB32; null for
// anything else (damaged, truncated, other bit counts, PNG-compressed
// images). Every offset and length is checked before it is used.
QImage decodeIcon(QByteArrayView data);

// An icon file image holding `image` as its one 32-bit image; empty for a
// null image or one larger than maxIconSide on a side.
QByteArray encodeIcon(const QImage& image);

} // namespace platform
