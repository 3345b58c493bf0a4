#pragma once

#include <QFont>

namespace assetgen {

enum class FontFace { SansBold, SansBoldItalic, SerifBold, SerifBoldItalic };

// Loads the Liberation font files from the folder given at build time, so the
// pictures never depend on the machine's font configuration. Aborts the
// generator when a file is missing: drawing with a fallback font would
// silently change the art.
QFont liberationFont(FontFace face, int pixelSize, bool antialiased);

} // namespace assetgen
