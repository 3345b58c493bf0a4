#include "cardcomposer.h"

#include "platform/graphics/blit.h"
#include "platform/graphics/maskedblit.h"
#include "platform/graphics/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace platform;

namespace cardcompose {

namespace {

// The card's region of the cell and the mask.
QRect cardRegion(const CardImages& images)
{
    return QRect(QPoint(0, 0), images.cardSize);
}

// Steps of the face and back path: the corner colour, the mask ANDed in (card
// area black, corners keep the colour), the card picture XORed in (the sheet
// is black at the corners, so they keep the colour).
void composeFromSheet(Surface& work, Surface& source, QSize size, Brush corner, const CardImages& images)
{
    const QRect cardRect = cardRegion(images);
    fillRect(work, QRect(QPoint(0, 0), size), corner);

    Bitmap mask;
    if (images.mask) {
        mask = *images.mask; // shares the pixels; the blit only reads them
        source.selectBitmap(&mask);
        stretchBlt(work, 0, 0, size.width(), size.height(), &source, 0, 0, cardRect.width(), cardRect.height(), SRCAND);
    } else {
        fillRect(work, QRect(QPoint(0, 0), size), Brush(0xFF000000u));
    }

    Bitmap cell = *images.cell;
    source.selectBitmap(&cell);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, 0, 0, cardRect.width(), cardRect.height(), SRCINVERT);
    source.selectBitmap(nullptr);
}

// Steps of the custom back path: the picture stretched over the whole work
// image, the mask's corners cleared out of it (D AND NOT S), then filled with
// the corner colour through the brush (D OR (P AND S)).
void composeCustomBack(Surface& work, Surface& source, QSize size, Brush corner, const CardImages& images)
{
    const QRect cardRect = cardRegion(images);
    Bitmap picture = *images.customBack;
    source.selectBitmap(&picture);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, 0, 0, picture.width(), picture.height(), SRCCOPY);
    if (!images.mask) return;

    Bitmap mask = *images.mask;
    source.selectBitmap(&mask);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, 0, 0, cardRect.width(), cardRect.height(), DSna);
    const Brush previous = work.selectBrush(corner);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, 0, 0, cardRect.width(), cardRect.height(), DPSao);
    work.selectBrush(previous);
    source.selectBitmap(nullptr);
}

// A card whose sheet is missing: a light grey card with a black outline and,
// when the mask is there, its corners in the corner colour.
void composePlaceholder(Surface& work, Surface& source, QSize size, Brush corner, const CardImages& images)
{
    const QRect cardRect = cardRegion(images);
    fillRect(work, QRect(QPoint(0, 0), size), Brush(0xFF000000u));
    fillRect(work, QRect(1, 1, size.width() - 2, size.height() - 2), Brush(placeholderColor));
    if (!images.mask) return;
    Bitmap mask = *images.mask;
    source.selectBitmap(&mask);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, 0, 0, cardRect.width(), cardRect.height(), DSna);
    const Brush previous = work.selectBrush(corner);
    stretchBlt(work, 0, 0, size.width(), size.height(), &source, 0, 0, cardRect.width(), cardRect.height(), DPSao);
    work.selectBrush(previous);
    source.selectBitmap(nullptr);
}

} // namespace

AutosizeDecision decideAutosize(QSize area, bool autosize, QSize cardSize)
{
    const int dx = area.width() - cardSize.width();
    const int dy = area.height() - cardSize.height();
    if (autosize && (std::abs(dx) > autosizeTolerance || std::abs(dy) > autosizeTolerance)) return {cardSize, true};
    return {area, false};
}

QSize cardSizeAt(double layoutScale)
{
    return QSize(int(std::lround(cardmodel::cardWidth * layoutScale)),
                 int(std::lround(cardmodel::cardHeight * layoutScale)));
}

int artScaleFor(double density)
{
    // A little slack: a density computed as 1.5 * 2 is the art of 3.
    if (!(density > 1.0 + 1e-6)) return 1;
    return std::min(maxArtScale, int(std::ceil(density - 1e-6)));
}

Bitmap resampleCard(const Bitmap& composed, QSize size)
{
    if (composed.isNull() || size.isEmpty() || composed.size() == size) return composed;
    // Qt's smooth scaling averages every source pixel a target pixel covers
    // when it reduces, and interpolates when it enlarges.
    return Bitmap::fromImage(composed.image().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

bool showsCustomBack(const CardChoice& card, const CardImages& images)
{
    return card.value == cardmodel::_CardBack && card.cardBack == cardmodel::_Custom && images.customBack
        && !images.customBack->isNull();
}

namespace {

// The two card paths with their mask at hand, in one pass that writes each
// work-image pixel once; the same pixels as their raster operations one by
// one. False when the images do not allow it (a source smaller than the
// region it is read from), and then nothing is written.
bool composeInOnePass(Bitmap& workImage, const CardChoice& card, QRgb cornerColor, const CardImages& images)
{
    if (!images.mask) return false;
    const QRect cardRect = cardRegion(images);
    const QRgb corner = Brush(cornerColor).color();
    if (showsCustomBack(card, images)) {
        return composePictureMaskSelect(workImage, corner, *images.mask, cardRect, *images.customBack,
                                        images.customBack->rect(), images.maskPixels);
    }
    if (images.cell && !images.cell->isNull())
        return composeMaskAndInvert(workImage, corner, *images.mask, cardRect, *images.cell, cardRect,
                                    images.maskPixels);
    return false;
}

} // namespace

Bitmap composeCard(const CardChoice& card, QSize size, QRgb cornerColor, const CardImages& images)
{
    // Every pixel is written below, so the image starts unfilled.
    Bitmap workImage = Bitmap::forOverwrite(size.width(), size.height());
    if (workImage.isNull()) return workImage;
    if (composeInOnePass(workImage, card, cornerColor, images)) return workImage;

    workImage.fill(0xFF000000u);
    Surface work;
    work.selectBitmap(&workImage);
    Surface source;
    const Brush corner(cornerColor);

    if (showsCustomBack(card, images)) composeCustomBack(work, source, size, corner, images);
    else if (images.cell && !images.cell->isNull()) composeFromSheet(work, source, size, corner, images);
    else composePlaceholder(work, source, size, corner, images);

    work.selectBitmap(nullptr);
    return workImage;
}

} // namespace cardcompose
