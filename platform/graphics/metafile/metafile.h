#pragma once

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace platform {

// A metafile: a drawing kept as a list of records in plain structures, which
// QPainter draws only after the whole list has passed MetafileChecker
// (metafilechecker.h). Its
// stored form is metafilecodec.h's (docs/metafile-format.md); what QPainter
// draws becomes one through MetafileRecorder; playMetafile draws one.
//
// Coordinates are in the frame's pixels, through the transform in effect:
// device = (x * scaleX + dx, y * scaleY + dy). Every record but the state
// records draws with the state in effect, which starts as
//   pen: solid, black (0xFF000000), width 1, square cap, bevel join, not
//        cosmetic, miter limit 2 (QPen's own default);
//   brush: none; transform: identity; clip: none; hints: none.
namespace metafile {

enum class PenStyle : std::uint8_t { None = 0, Solid = 1 };
enum class CapStyle : std::uint8_t { Flat = 0, Square = 1, Round = 2 };
enum class JoinStyle : std::uint8_t { Miter = 0, Bevel = 1, Round = 2 };
enum class BrushStyle : std::uint8_t { None = 0, Solid = 1 };
enum class FillRule : std::uint8_t { OddEven = 0, Winding = 1, Convex = 2 };
enum class FontStyle : std::uint8_t { Normal = 0, Italic = 1, Oblique = 2 };
enum class SizeUnit : std::uint8_t { Pixels = 0, Points = 1 };

// Render hints a recording may set: QPainter's own values.
inline constexpr std::uint32_t hintAntialiasing = 0x01;
inline constexpr std::uint32_t hintTextAntialiasing = 0x02;
inline constexpr std::uint32_t hintSmoothImages = 0x04;
inline constexpr std::uint32_t knownHints = hintAntialiasing | hintTextAntialiasing | hintSmoothImages;

struct Pen {
    QRgb color = 0xFF000000u; // straight (not premultiplied) alpha
    double width = 1;         // 0 draws one device pixel wide, as QPainter does
    PenStyle style = PenStyle::Solid;
    CapStyle cap = CapStyle::Square;
    JoinStyle join = JoinStyle::Bevel;
    bool cosmetic = false; // the width counts in device pixels, whatever the transform
    double miterLimit = 2;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    QRgb color = 0xFF000000u;
    BrushStyle style = BrushStyle::None;
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
    QString family; // empty: the application's default family
    double size = 12;
    SizeUnit unit = SizeUnit::Pixels; // pixel sizes are whole numbers
    std::uint16_t weight = 400;       // 1 to 1000, as QFont::Weight
    FontStyle style = FontStyle::Normal;
    friend bool operator==(const Font&, const Font&) = default;
};

struct SetPen {
    Pen pen;
};
struct SetBrush {
    Brush brush;
};
struct SetHints {
    std::uint32_t hints = 0;
};
// Save pushes the pen, brush, hints, transform and clip; Restore pops them.
struct Save {};
struct Restore {};
struct SetTransform {
    double scaleX = 1, scaleY = 1, dx = 0, dy = 0;
};
// The clip, in frame coordinates (not through the transform), replaces the
// one before it; drawing stays inside the frame whatever the clip.
struct SetClipRect {
    QRectF rect;
};
struct ClearClip {};
// Each rectangle filled with the brush and framed with the pen.
struct Rects {
    std::vector<QRectF> rects;
};
struct Lines {
    std::vector<QLineF> lines;
};
struct Polyline {
    std::vector<QPointF> points;
};
// Filled with the brush and outlined with the pen.
struct Polygon {
    FillRule rule = FillRule::OddEven;
    std::vector<QPointF> points;
};
struct Ellipse {
    QRectF rect;
};
// A run of text in the pen's colour, `origin` on its baseline at its left.
struct Text {
    QPointF origin;
    Font font;
    QString text;
};
// An image stretched into `target`: Format_RGB32 when opaque, else
// Format_ARGB32 (straight alpha).
struct Image {
    QRectF target;
    QImage pixels;
};

using Record = std::variant<SetPen, SetBrush, SetHints, Save, Restore, SetTransform, SetClipRect, ClearClip, Rects,
                            Lines, Polyline, Polygon, Ellipse, Text, Image>;

// What any one metafile may hold and cost, summed over the whole list. Within
// them a metafile loads and draws in about a second and a few hundred MB.
inline constexpr int maxRecords = 65536;
// Two per line, four per rectangle or ellipse, one per polyline or polygon point.
inline constexpr qint64 maxPoints = 262144;
// Pixels of every image together (16 M, a bitmap's most).
inline constexpr qint64 maxImagePixels = qint64(16) * 1024 * 1024;
// UTF-16 units of all text runs, of one run, and of a family name.
inline constexpr qint64 maxTextUnits = 65536;
inline constexpr int maxRunUnits = 4096;
inline constexpr int maxFamilyUnits = 128;
// Different family names (finding a font for a name the system lacks is
// slow), and different fonts (family, size, weight and style: each is a font
// engine made anew).
inline constexpr int maxFamilies = 8;
inline constexpr int maxFonts = 64;
inline constexpr int maxSaveDepth = 64;
// What drawing may cost the rasterizer wherever the metafile is drawn, counted
// in device pixels on exactly the geometry handed to QPainter, clipped to
// what can be seen (metafileplan.h):
// - the pixels it may blend: 64 times a 1024 x 2048 frame;
inline constexpr qint64 maxCoverage = qint64(1) << 27;
// - the edges of every shape it fills and every line it draws one pixel
//   wide, each its length in whole pixels and one;
inline constexpr qint64 maxEdgeLength = qint64(1) << 19;
// - the sum over filled shapes of each one's edges times the cells a row of
//   it may hold (its edges, at most its columns and one): the rasterizer
//   keeps a row's cells in order, and an edge that crosses a row at a
//   slant places a cell in each pixel it crosses there, so one row may come
//   to hold as many cells as the shape is wide;
inline constexpr qint64 maxShapeWeight = qint64(1) << 29;
// - each curve under a pen wider than a pixel, on top: QPainter offsets a
//   curve to stroke it, in up to 32 pieces, tried again up to five times at
//   a looser tolerance where they do not fit;
inline constexpr qint64 strokedCurveEdges = 128;
// - each glyph QPainter renders into its glyph cache, the first time it
//   draws that glyph of that font, on top of the one each glyph costs:
//   rendering one takes far longer than copying it;
inline constexpr qint64 newGlyphEdges = 16;
// - the pixels of an image drawn through the slow path QPainter takes where
//   it is stretched 256 times or more, shrunk 100 times or more, or placed
//   10,000 pixels or more from its source's origin, eight times over.
inline constexpr qint64 slowImagePixelWeight = 8;
// The most any coordinate may be, before and after the transform; the most a
// scale, a pen's width and a font's size in device pixels, and a miter limit
// may be.
inline constexpr double maxCoordinate = 1 << 20;
inline constexpr double maxScale = 1 << 16;
inline constexpr double maxWidth = 1 << 14;
inline constexpr double maxFontPixels = 2048;
inline constexpr double maxMiterLimit = 10;

} // namespace metafile

struct Metafile {
    QSize frame; // the picture's size in pixels, within Bitmap's limits
    std::vector<metafile::Record> records;
};

} // namespace platform
