#include "platform/graphics/maskedblit.h"

#include "platform/graphics/rasterop.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// The source pixels one destination pixel covers on one axis, as stretchBlt
// maps them: destination pixel i covers [floor(i·s/d), floor((i+1)·s/d)),
// at least one, offset by the source rectangle's start. Same lengths map one
// to one, which needs no table at all.
struct Axis {
    bool identity = true; // destination i covers source start + i alone
    bool single = true;   // every destination pixel covers one source pixel
    int factor = 1;       // enlarging by a whole factor: i covers start + i / factor; else 0
    int start = 0;
    std::vector<int> begin; // the tables, for any other ratio
    std::vector<int> end;

    Axis(int sourceStart, int sourceLength, int length) : start(sourceStart)
    {
        if (sourceLength == length) return;
        identity = false;
        if (length % sourceLength == 0) {
            factor = length / sourceLength;
            return;
        }
        factor = 0;
        begin.resize(std::size_t(length));
        end.resize(std::size_t(length));
        for (int i = 0; i < length; ++i) {
            const auto lo = int(std::int64_t(i) * sourceLength / length);
            const auto hi = std::max(lo + 1, int(std::int64_t(i + 1) * sourceLength / length));
            begin[std::size_t(i)] = start + lo;
            end[std::size_t(i)] = start + hi;
            if (hi - lo != 1) single = false;
        }
    }

    int first(int i) const { return factor ? start + i / factor : begin[std::size_t(i)]; }
    int last(int i) const { return factor ? start + i / factor + 1 : end[std::size_t(i)]; }
    // Whether destination i covers the same source pixels as i - 1.
    bool repeats(int i) const { return !identity && first(i) == first(i - 1) && last(i) == last(i - 1); }
};

// Reads one source rectangle stretched over a destination of `size`: for
// each destination row, the row of sampled pixels. Rows that need no
// combining and no column mapping come straight from the source's memory.
class Sampler {
public:
    Sampler(const Bitmap& source, const QRect& rect, QSize size)
        : base_(reinterpret_cast<const std::uint8_t*>(source.image().constBits())),
          stride_(source.image().bytesPerLine()),
          rect_(rect),
          columns_(rect.left(), rect.width(), size.width()),
          rows_(rect.top(), rect.height(), size.height())
    {
        if (!columns_.identity) sampled_.resize(std::size_t(size.width()));
        if (!rows_.single) combined_.resize(std::size_t(rect.width()));
    }

    // Whether destination row y samples the same source rows as row y - 1.
    bool repeatsRow(int y) const { return rows_.repeats(y); }

    // The sampled pixels of destination row y, valid until the next call.
    const QRgb* row(int y)
    {
        const int top = rows_.first(y);
        const int bottom = rows_.last(y);
        const QRgb* line = sourceRow(top) + rect_.left();
        if (bottom - top > 1) {
            // Shrinking: the rows this one drops are ANDed into it.
            std::memcpy(combined_.data(), line, combined_.size() * sizeof(QRgb));
            for (int more = top + 1; more < bottom; ++more) {
                const QRgb* next = sourceRow(more) + rect_.left();
                for (std::size_t i = 0; i < combined_.size(); ++i) combined_[i] &= next[i];
            }
            line = combined_.data();
        }
        if (columns_.identity) return line;

        const int left = rect_.left();
        const int count = int(sampled_.size());
        if (columns_.single) {
            for (int i = 0; i < count; ++i) sampled_[std::size_t(i)] = line[columns_.first(i) - left];
        } else {
            for (int i = 0; i < count; ++i) {
                QRgb value = line[columns_.begin[std::size_t(i)] - left];
                for (int c = columns_.begin[std::size_t(i)] + 1; c < columns_.end[std::size_t(i)]; ++c)
                    value &= line[c - left];
                sampled_[std::size_t(i)] = value;
            }
        }
        return sampled_.data();
    }

private:
    const QRgb* sourceRow(int y) const { return reinterpret_cast<const QRgb*>(base_ + std::ptrdiff_t(y) * stride_); }

    const std::uint8_t* base_;
    qsizetype stride_;
    QRect rect_;
    Axis columns_;
    Axis rows_;
    std::vector<QRgb> sampled_;
    std::vector<QRgb> combined_;
};

// Eight or four pixels at a time where the compiler would otherwise leave
// the loop pixel by pixel (GCC at -O2): GNU vector types, which GCC and
// Clang both turn into the target's SIMD registers (two SSE registers for
// eight pixels, or one AVX2 register in the clones below).
// They only pass between inline functions of this file, so GCC's note that
// passing eight-pixel vectors by value differs with AVX concerns no
// interface.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
using Pixels8 = std::uint32_t __attribute__((vector_size(32)));
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

inline Pixels8 load8(const QRgb* p)
{
    Pixels8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store8(QRgb* p, Pixels8 v)
{
    std::memcpy(p, &v, sizeof v);
}

inline Pixels4 load4(const QRgb* p)
{
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(QRgb* p, Pixels4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// destination[i] = f(mask[i], source[i]) for `count` pixels, where f works on
// single pixels and on Pixels4 alike.
template <typename F>
inline void combinePixels(const QRgb* mask, const QRgb* source, QRgb* destination, int count, F f)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) store8(destination + i, f(load8(mask + i), load8(source + i)));
    for (; i + 4 <= count; i += 4) store4(destination + i, f(load4(mask + i), load4(source + i)));
    for (; i < count; ++i) destination[i] = f(mask[i], source[i]);
}

// Like combinePixels, but each result is written twice side by side:
// destination holds 2 x count pixels. The double size and the double-density
// screen both enlarge by two.
template <typename F>
inline void combinePixelsDoubled(const QRgb* mask, const QRgb* source, QRgb* destination, int count, F f)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const auto v = __m128i(f(load4(mask + i), load4(source + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 2 * i), _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 2 * i + 4), _mm_unpackhi_epi32(v, v));
    }
#endif
    for (; i < count; ++i) destination[2 * i] = destination[2 * i + 1] = f(mask[i], source[i]);
}

// The per-pixel rules, each in a plain and a doubling row loop. Where the
// processor has AVX2 the loader picks a clone built for it at start-up.
// Sanitized builds go without: their instrumented libraries crash in the
// loader when it resolves the clones, before the sanitizer runtime is up.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIXEL_ROWS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PIXEL_ROWS_SANITIZED 1
#endif
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(PIXEL_ROWS_SANITIZED)
#define PIXEL_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PIXEL_ROW_CLONES
#endif

// fill: P; SRCAND: P & M; SRCINVERT: (P & M) ^ S; each result opaque.
struct MaskAndInvert {
    QRgb pattern;
    template <typename T>
    T operator()(T m, T s) const
    {
        return ((pattern & m) ^ s) | opaqueAlpha;
    }
};

// SRCCOPY: S; DSna: S & ~M; DPSao: (S & ~M) | (P & M); each result opaque.
struct PictureMaskSelect {
    QRgb pattern;
    template <typename T>
    T operator()(T m, T s) const
    {
        return (s & ~m) | (pattern & m) | opaqueAlpha;
    }
};

// Where the mask is black (no colour bit set) both rules give the picture's
// pixel, made opaque.
struct OnBlack {
    template <typename T>
    T operator()(T, T s) const
    {
        return s | opaqueAlpha;
    }
};

// The row loops: the rule, its mask row and picture row, count source
// pixels; the doubling ones write 2 x count.
using RowFunction = void (*)(const QRgb*, const QRgb*, QRgb*, int, QRgb);

PIXEL_ROW_CLONES void maskAndInvertRow(const QRgb* m, const QRgb* s, QRgb* d, int count, QRgb pattern)
{
    combinePixels(m, s, d, count, MaskAndInvert{pattern});
}

PIXEL_ROW_CLONES void maskAndInvertRowDoubled(const QRgb* m, const QRgb* s, QRgb* d, int count, QRgb pattern)
{
    combinePixelsDoubled(m, s, d, count, MaskAndInvert{pattern});
}

PIXEL_ROW_CLONES void pictureMaskSelectRow(const QRgb* m, const QRgb* s, QRgb* d, int count, QRgb pattern)
{
    combinePixels(m, s, d, count, PictureMaskSelect{pattern});
}

PIXEL_ROW_CLONES void pictureMaskSelectRowDoubled(const QRgb* m, const QRgb* s, QRgb* d, int count, QRgb pattern)
{
    combinePixelsDoubled(m, s, d, count, PictureMaskSelect{pattern});
}

// The picture's row alone (the mask's row is not read): for rows of a black mask.
PIXEL_ROW_CLONES void opaqueRow(const QRgb*, const QRgb* s, QRgb* d, int count, QRgb)
{
    combinePixels(s, s, d, count, OnBlack{});
}

PIXEL_ROW_CLONES void opaqueRowDoubled(const QRgb*, const QRgb* s, QRgb* d, int count, QRgb)
{
    combinePixelsDoubled(s, s, d, count, OnBlack{});
}

struct Rule {
    RowFunction row;
    RowFunction rowDoubled;
    QRgb (*pixel)(QRgb m, QRgb s, QRgb pattern);
    QRgb pattern;
};

Rule maskAndInvertRule(QRgb pattern)
{
    return {maskAndInvertRow, maskAndInvertRowDoubled, [](QRgb m, QRgb s, QRgb p) { return MaskAndInvert{p}(m, s); },
            pattern};
}

Rule pictureMaskSelectRule(QRgb pattern)
{
    return {pictureMaskSelectRow, pictureMaskSelectRowDoubled,
            [](QRgb m, QRgb s, QRgb p) { return PictureMaskSelect{p}(m, s); }, pattern};
}

bool usable(const Bitmap& destination, const Bitmap& source, const QRect& rect)
{
    return !destination.isNull() && !source.isNull() && !rect.isEmpty() && source.rect().contains(rect);
}

// Mask and picture read from rectangles of one size map alike. When neither
// axis shrinks, sampling only picks pixels, so each source row can be
// combined once at the source's width and then spread over the destination:
// the same pixels as sampling first, with far fewer operations. With the
// mask's non-black pixels at hand, a row is the picture's row with those few
// pixels combined on top. False (and nothing written) when an axis shrinks.
bool composeAligned(Bitmap& destination, const Bitmap& mask, const QRect& maskRect, const MaskPixels* keys,
                    const Bitmap& picture, const QRect& pictureRect, const Rule& rule)
{
    const QSize size = destination.size();
    const Axis columns(0, maskRect.width(), size.width());
    const Axis rows(0, maskRect.height(), size.height());
    if (!columns.single || !rows.single) return false;
    if (keys && (keys->region() != maskRect)) keys = nullptr;

    const auto* maskBase = reinterpret_cast<const std::uint8_t*>(mask.image().constBits());
    const auto* pictureBase = reinterpret_cast<const std::uint8_t*>(picture.image().constBits());
    const qsizetype maskStride = mask.image().bytesPerLine();
    const qsizetype pictureStride = picture.image().bytesPerLine();
    const int sourceWidth = maskRect.width();
    const int factor = columns.factor;
    std::vector<QRgb> combined(factor == 1 || factor == 2 ? 0 : std::size_t(sourceWidth));

    auto* out = reinterpret_cast<std::uint8_t*>(destination.scanLine(0));
    const qsizetype stride = destination.image().bytesPerLine();
    const int width = size.width();

    // The card at its own size: picture rows and destination rows lie back
    // to back in memory, so the picture goes over in one run, and the mask's
    // few pixels are combined on top.
    const auto rowBytes = qsizetype(width) * qsizetype(sizeof(QRgb));
    if (keys && factor == 1 && rows.identity && stride == rowBytes && pictureStride == rowBytes) {
        const QRgb* s = reinterpret_cast<const QRgb*>(pictureBase + pictureRect.top() * pictureStride);
        auto* d = reinterpret_cast<QRgb*>(out);
        opaqueRow(nullptr, s, d, width * size.height(), rule.pattern);
        for (int y = 0; y < size.height(); ++y)
            for (const MaskPixels::Pixel& key : keys->row(y))
                d[y * width + key.x] = rule.pixel(key.value, s[y * width + key.x], rule.pattern);
        return true;
    }

    for (int y = 0; y < size.height(); ++y, out += stride) {
        auto* row = reinterpret_cast<QRgb*>(out);
        if (y > 0 && rows.repeats(y)) {
            std::memcpy(row, out - stride, std::size_t(width) * sizeof(QRgb));
            continue;
        }
        const int sy = rows.identity ? y : rows.first(y);
        const QRgb* m = reinterpret_cast<const QRgb*>(maskBase + (maskRect.top() + sy) * maskStride) + maskRect.left();
        const QRgb* s =
            reinterpret_cast<const QRgb*>(pictureBase + (pictureRect.top() + sy) * pictureStride) + pictureRect.left();
        QRgb* target = factor == 1 || factor == 2 ? row : combined.data();
        const bool sparse = keys != nullptr;
        if (factor == 2) (sparse ? opaqueRowDoubled : rule.rowDoubled)(m, s, target, sourceWidth, rule.pattern);
        else (sparse ? opaqueRow : rule.row)(m, s, target, sourceWidth, rule.pattern);
        if (sparse) {
            for (const MaskPixels::Pixel& key : keys->row(sy)) {
                const QRgb value = rule.pixel(key.value, s[key.x], rule.pattern);
                if (factor == 2) target[2 * key.x] = target[2 * key.x + 1] = value;
                else target[key.x] = value;
            }
        }
        if (factor != 1 && factor != 2)
            for (int x = 0; x < width; ++x) row[x] = combined[std::size_t(columns.first(x))];
    }
    return true;
}

// Every other ratio: each destination row sampled from mask and picture on
// their own, then combined; a row that samples the same source rows as the
// one above it is a copy of that row.
bool composeRows(Bitmap& destination, const Bitmap& mask, const QRect& maskRect, const MaskPixels* keys,
                 const Bitmap& picture, const QRect& pictureRect, const Rule& rule)
{
    if (!usable(destination, mask, maskRect) || !usable(destination, picture, pictureRect)) return false;
    if (maskRect.size() == pictureRect.size()
        && composeAligned(destination, mask, maskRect, keys, picture, pictureRect, rule))
        return true;
    const QSize size = destination.size();
    Sampler masks(mask, maskRect, size);
    Sampler pictures(picture, pictureRect, size);

    auto* out = reinterpret_cast<std::uint8_t*>(destination.scanLine(0));
    const qsizetype stride = destination.image().bytesPerLine();
    const int width = size.width();
    for (int y = 0; y < size.height(); ++y, out += stride) {
        if (y > 0 && masks.repeatsRow(y) && pictures.repeatsRow(y)) {
            std::memcpy(out, out - stride, std::size_t(width) * sizeof(QRgb));
            continue;
        }
        rule.row(masks.row(y), pictures.row(y), reinterpret_cast<QRgb*>(out), width, rule.pattern);
    }
    return true;
}

} // namespace

MaskPixels::MaskPixels(const Bitmap& mask, const QRect& region)
{
    if (mask.isNull() || region.isEmpty() || !mask.rect().contains(region)) return;
    region_ = region;
    rowStart_.reserve(std::size_t(region.height()) + 1);
    for (int y = 0; y < region.height(); ++y) {
        rowStart_.push_back(int(pixels_.size()));
        const QRgb* line = mask.constScanLine(region.top() + y) + region.left();
        for (int x = 0; x < region.width(); ++x)
            if (line[x] & ~opaqueAlpha) pixels_.push_back({x, line[x]});
    }
    rowStart_.push_back(int(pixels_.size()));
}

bool composeMaskAndInvert(Bitmap& destination, QRgb pattern, const Bitmap& mask, const QRect& maskRect,
                          const Bitmap& picture, const QRect& pictureRect, const MaskPixels* maskPixels)
{
    return composeRows(destination, mask, maskRect, maskPixels, picture, pictureRect, maskAndInvertRule(pattern));
}

bool composePictureMaskSelect(Bitmap& destination, QRgb pattern, const Bitmap& mask, const QRect& maskRect,
                              const Bitmap& picture, const QRect& pictureRect, const MaskPixels* maskPixels)
{
    return composeRows(destination, mask, maskRect, maskPixels, picture, pictureRect, pictureMaskSelectRule(pattern));
}

} // namespace platform
