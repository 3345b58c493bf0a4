#pragma once

#include "bmpwriter.h"

#include <QImage>

#include <vector>

namespace assetgen {

// The game's smaller pictures, in full colour unless said otherwise. At
// `scale` 2 or 3, the same picture drawn at that many pixels to each of its
// pixels, for denser screens.
QImage drawTitleLogo(int scale = 1);    // 151 x 69, the game's name
QImage drawCustomBack();                // 71 x 95, the maker's emblem on a light ground
QImage drawMakerPicture(int scale = 1); // 156 x 136, for the about window

// The card control's toolbox picture, 16 x 15, Indexed8 with the sixteen
// palette colours.
QImage drawToolboxBitmap();

// The window icon: for the icon file, 16 x 16 and 32 x 32 each in sixteen and
// in 256 colours; for launchers and the window, full-colour images with alpha
// of every size in iconPngSizes (22 and 24 are what panels and menus ask
// for), and the same picture as an SVG document for any other size.
inline constexpr int iconPngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
std::vector<IconImage> drawIconFileImages();
QImage drawIconPng(int size);
QByteArray drawIconSvg();

} // namespace assetgen
