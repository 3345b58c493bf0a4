#pragma once

#include "cardmodel.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/maskedblit.h"

#include <QRgb>
#include <QSize>

// The composition of one card picture: the card cut from the card sheet (or
// the custom back picture), its four corners cut by the card mask and filled
// with the corner colour, in a work image of the drawing size. It works on
// bitmaps and memory surfaces only, never on widgets, so every pixel of it can
// be checked on its own.
//
// Pixel format: the platform's 32-bit RGB bitmaps. Black (all zeros) and
// white (all colour bits set) keep their bit patterns there, which is what
// the masking with AND, XOR and AND NOT relies on.
namespace cardcompose {

// Autosize lets a control be this many pixels off the card size either way
// before it asks to be resized.
inline constexpr int autosizeTolerance = 3;

struct AutosizeDecision {
    QSize drawSize;      // what this paint draws
    bool resize = false; // whether the host is asked to make the control the card size
};

// With autosize on, a drawing area more than the tolerance off the card size
// in either direction is drawn at the card size, and the host is asked to
// resize the control, in the same pass. Otherwise the area is drawn as it is.
// The card size is 71 x 95 pixels, laid out at the host's scale (cardSizeAt).
AutosizeDecision decideAutosize(QSize area, bool autosize, QSize cardSize = QSize(71, 95));

// The card's 71 x 95 pixels at a layout scale, each side rounded.
QSize cardSizeAt(double layoutScale);

// What the card shows.
struct CardChoice {
    std::int16_t suit = 0;
    std::int16_t value = 0;
    std::int16_t cardBack = 0;
};

// The images a composition reads. `cell` is the card's own 71 x 95 cell of the
// card sheet (cardmodel::cardCell of the choice); it and the mask are absent
// (null) until they could be loaded; `customBack` is the custom back
// picture's pixels when that picture is a bitmap, else null.
struct CardImages {
    const platform::Bitmap* cell = nullptr;
    const platform::Bitmap* mask = nullptr;
    const platform::Bitmap* customBack = nullptr;
    // The mask's non-black pixels in the card's region, when the caller keeps
    // them with the mask: the composition then reads those alone.
    const platform::MaskPixels* maskPixels = nullptr;
    // The card's size in the cell and the mask: 71 x 95, or every length
    // times 2 or 3 in the art for denser screens.
    QSize cardSize{71, 95};
};

// Whether the custom back picture is what the card shows: the back slot of
// the custom back with a bitmap picture.
bool showsCustomBack(const CardChoice& card, const CardImages& images);

// Composes the card into a new bitmap of `size` (the drawing size, already
// scaled to device pixels where the target is denser than the control's
// pixels). Both stretches of a path map the same 71 x 95 source region onto
// the whole work image, so the mask and the picture stay aligned at any size.
//
// Without the card sheet the card shows a placeholder (light grey with a
// black outline) and without the mask the corners are not cut; a null bitmap
// comes back only for a size that is not positive.
platform::Bitmap composeCard(const CardChoice& card, QSize size, QRgb cornerColor, const CardImages& images);

// The placeholder's ground, for a card whose sheet could not be loaded.
inline constexpr QRgb placeholderColor = 0xFFC0C0C0u;

// Screens denser than the card's pixels: a card shown at `density` device
// pixels to the card pixel (the device pixel ratio times the layout scale)
// draws from the art of the scale artScaleFor gives: the card sheet and mask
// themselves up to 1, else those drawn at the next whole density, 2 or 3
// (above 3, those of 3).
inline constexpr int maxArtScale = 3;
int artScaleFor(double density);

// A card composed from the art of one scale, brought to `size` for the
// screen: reduced (a density between two art scales, such as 1.5 from the
// art of 2) by averaging every source pixel a target pixel covers, enlarged
// by smooth interpolation; the card as it is when it has that size already.
platform::Bitmap resampleCard(const platform::Bitmap& composed, QSize size);

} // namespace cardcompose
