#include "platform/graphics/metafile/metafiletext.h"

#include "platform/graphics/metafile/metafileplan.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace platform::metafile {

namespace {

struct GlyphKey {
    QRawFont font;
    quint32 glyph;
    bool operator==(const GlyphKey&) const = default;
};

size_t qHash(const GlyphKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.font, key.glyph);
}

// Text runs laid out at 96 dots per inch as glyphs placed from the run's
// origin on its baseline, and glyph outlines: each made once and kept a
// while, since a picture is drawn many times. Bounded: each cache starts
// afresh once it holds its most.
class TextCache {
public:
    static TextCache& instance()
    {
        static TextCache cache;
        return cache;
    }

    QList<QGlyphRun> runs(const Font& font, const QString& text)
    {
        const QString key = QStringLiteral("%1\x1f%2\x1f%3\x1f%4\x1f%5\x1f")
                                .arg(font.family)
                                .arg(font.size, 0, 'g', 17)
                                .arg(int(font.unit))
                                .arg(font.weight)
                                .arg(int(font.style))
            + text;
        {
            QMutexLocker lock(&mutex_);
            if (const auto found = runs_.constFind(key); found != runs_.cend()) return *found;
        }
        QList<QGlyphRun> laidOut = layout(font, text);
        QMutexLocker lock(&mutex_);
        // Every run keeps its fonts' engines alive, and Qt's own font cache
        // takes longer with every engine it cannot let go: a few pictures'
        // fonts are kept, no more.
        const bool newFont = std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end();
        if (units_ + text.size() > mostUnits || (newFont && fonts_.size() >= mostFonts)) {
            runs_.clear();
            outlines_.clear();
            fonts_.clear();
            units_ = 0;
        }
        if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end()) fonts_.push_back(font);
        units_ += text.size();
        runs_.insert(key, laidOut);
        return laidOut;
    }

    void forget()
    {
        QMutexLocker lock(&mutex_);
        runs_.clear();
        units_ = 0;
        outlines_.clear();
        fonts_.clear();
    }

    // A glyph's outline at its font's size, placed at the origin.
    QPainterPath outline(const QRawFont& font, quint32 glyph)
    {
        const GlyphKey key{font, glyph};
        {
            QMutexLocker lock(&mutex_);
            if (const auto found = outlines_.constFind(key); found != outlines_.cend()) return *found;
        }
        QPainterPath path = font.pathForGlyph(glyph);
        QMutexLocker lock(&mutex_);
        if (outlines_.size() >= mostOutlines) outlines_.clear();
        outlines_.insert(key, path);
        return path;
    }

private:
    static constexpr qsizetype mostUnits = qsizetype(1) << 18;
    static constexpr qsizetype mostFonts = 2 * maxFonts;
    static constexpr qsizetype mostOutlines = 8192;

    // As QPainter::drawText lays out a run at a point: one line, not broken;
    // where the text itself breaks it, the lines follow one another on the
    // one baseline.
    static QList<QGlyphRun> layout(const Font& font, const QString& text)
    {
        static const QImage atNinetySixDpi = [] {
            QImage device(1, 1, QImage::Format_ARGB32);
            device.setDotsPerMeterX(3780);
            device.setDotsPerMeterY(3780);
            return device;
        }();
        QTextLayout layout(text, qtFont(font), &atNinetySixDpi);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        std::vector<QTextLine> lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setNumColumns(std::numeric_limits<int>::max());
            lines.push_back(line);
        }
        layout.endLayout();

        QList<QGlyphRun> out;
        double x = 0;
        for (const QTextLine& line : lines) {
            const QPointF shift(x - line.x(), -line.y() - line.ascent());
            for (QGlyphRun run : line.glyphRuns()) {
                QList<QPointF> positions = run.positions();
                for (QPointF& p : positions) p += shift;
                run.setPositions(positions);
                out.push_back(run);
            }
            x += line.naturalTextWidth();
        }
        return out;
    }

    QMutex mutex_;
    QHash<QString, QList<QGlyphRun>> runs_;
    std::vector<Font> fonts_;
    qsizetype units_ = 0;
    QHash<GlyphKey, QPainterPath> outlines_;
};

} // namespace

double largestCachedGlyph()
{
    static const double largest = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set ? double(set) : 64.0;
    }();
    return largest;
}

double fontPixels(const Font& font)
{
    return font.unit == SizeUnit::Points ? font.size * 96.0 / 72.0 : font.size;
}

QList<QGlyphRun> laidOutText(const Font& font, const QString& text)
{
    return TextCache::instance().runs(font, text);
}

QPainterPath glyphOutline(const QRawFont& font, quint32 glyph)
{
    return TextCache::instance().outline(font, glyph);
}

void forgetLaidOutText()
{
    TextCache::instance().forget();
}

} // namespace platform::metafile
