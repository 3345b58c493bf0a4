/*
 * Reads bitmap, icon and wave bytes into plain structs, rejecting anything outside a narrow
 * expected layout. Each parser checks the magic, the header sizes and the declared lengths against
 * the real byte count before it reads pixels or samples, and decodes fields with the little-endian
 * helpers u32 and u16. Every failure goes through failWith, which stores a reason only when the
 * caller passed an error string and returns an empty optional. readAll supplies the bytes and
 * yields an empty array when the file cannot be opened, which each parser rejects as too short.
 */
#include "filereaders.h"

#include <QFile>

namespace assetgen_test {
namespace {

// Little-endian: the byte at `at` is least significant, so bytes 36 00 00 00 give 54. The caller
// must keep at + 3 inside the array.
std::uint32_t u32(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]))
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t u16(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Templated on the value type so one helper serves all three parsers' optional results.
template <typename T>
std::optional<T> failWith(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return std::nullopt;
}

} // namespace

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::optional<Bmp> parseBmp(const QByteArray& b, std::string* error)
{
    // 54 is the 14-byte file header plus the 40-byte info header, so every header field read below
    // lies inside the array.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return failWith<Bmp>(error, "not a bitmap file");
    if (u32(b, 2) != static_cast<std::uint32_t>(b.size()))
        return failWith<Bmp>(error, "file size field disagrees with the file");
    if (u32(b, 14) != 40) return failWith<Bmp>(error, "info header is not 40 bytes");
    Bmp bmp;
    bmp.width = static_cast<int>(u32(b, 18));
    const auto storedHeight = static_cast<std::int32_t>(u32(b, 22));
    // A negative stored height would mean top-down rows; rejecting it lets the row flip below
    // always apply.
    if (bmp.width <= 0 || storedHeight <= 0) return failWith<Bmp>(error, "expected positive width and bottom-up rows");
    bmp.height = storedHeight;
    if (u16(b, 26) != 1) return failWith<Bmp>(error, "planes is not 1");
    bmp.bitsPerPixel = u16(b, 28);
    if (bmp.bitsPerPixel != 4 && bmp.bitsPerPixel != 8 && bmp.bitsPerPixel != 24)
        return failWith<Bmp>(error, "unexpected bits per pixel");
    if (u32(b, 30) != 0) return failWith<Bmp>(error, "compressed");
    std::uint32_t colours = 0;
    if (bmp.bitsPerPixel <= 8) {
        // Offset 46 holds the colours used; zero means a full table, so 4 bits gives 16 entries.
        colours = u32(b, 46) ? u32(b, 46) : (1u << bmp.bitsPerPixel);
        if (colours > (1u << bmp.bitsPerPixel))
            return failWith<Bmp>(error, "colour table larger than the depth allows");
    }
    const std::uint32_t offset = u32(b, 10);
    // Pixels must start right after the table: 16 colours give 54 + 64 = 118, and 24 bits, with no
    // table, give 54.
    if (offset != 54 + 4 * colours) return failWith<Bmp>(error, "pixel offset does not follow the colour table");
    for (std::uint32_t i = 0; i < colours; ++i) {
        const qsizetype at = 54 + 4 * static_cast<qsizetype>(i);
        // Table entries are stored blue, green, red, reserved, hence the reversed indices.
        bmp.palette.push_back(qRgb(static_cast<unsigned char>(b[at + 2]), static_cast<unsigned char>(b[at + 1]),
                                   static_cast<unsigned char>(b[at])));
    }
    // Rows are padded to a multiple of 4 bytes: width 15 at 24 bits needs 45 bytes and is stored
    // as 48.
    const qsizetype stride = ((static_cast<qsizetype>(bmp.width) * bmp.bitsPerPixel + 31) / 32) * 4;
    if (b.size() != offset + stride * bmp.height)
        return failWith<Bmp>(error, "pixel data is not exactly height padded rows");
    bmp.pixels.resize(static_cast<std::size_t>(bmp.width) * bmp.height);
    for (int y = 0; y < bmp.height; ++y) {
        // The file stores the bottom row first, so y = 0 reads the last stored row and `pixels`
        // ends up top row first.
        const qsizetype row = offset + (bmp.height - 1 - y) * stride;
        for (int x = 0; x < bmp.width; ++x) {
            std::uint32_t v = 0;
            if (bmp.bitsPerPixel == 4) {
                const auto byte = static_cast<unsigned char>(b[row + x / 2]);
                // The high nibble holds the left pixel of each pair.
                v = x % 2 ? (byte & 0x0f) : (byte >> 4);
            } else if (bmp.bitsPerPixel == 8) {
                v = static_cast<unsigned char>(b[row + x]);
            } else {
                const qsizetype at = row + 3 * x;
                v = qRgb(static_cast<unsigned char>(b[at + 2]), static_cast<unsigned char>(b[at + 1]),
                         static_cast<unsigned char>(b[at]));
            }
            // Every stored index must name an existing palette entry.
            if (bmp.bitsPerPixel <= 8 && v >= colours)
                return failWith<Bmp>(error, "pixel refers past the colour table");
            bmp.pixels[static_cast<std::size_t>(y * bmp.width + x)] = v;
        }
    }
    return bmp;
}

std::optional<std::vector<IcoEntry>> parseIco(const QByteArray& b, std::string* error)
{
    using Result = std::vector<IcoEntry>;
    if (b.size() < 6 || u16(b, 0) != 0 || u16(b, 2) != 1) return failWith<Result>(error, "not an icon file");
    const int count = u16(b, 4);
    if (b.size() < 6 + 16 * count) return failWith<Result>(error, "directory truncated");
    Result entries;
    for (int i = 0; i < count; ++i) {
        const qsizetype d = 6 + 16 * i;
        const std::uint32_t size = u32(b, d + 8);
        const std::uint32_t offset = u32(b, d + 12);
        if (offset + size > static_cast<std::uint32_t>(b.size()) || size < 40 || u32(b, offset) != 40)
            return failWith<Result>(error, "entry outside the file or without an info header");
        IcoEntry e;
        e.width = static_cast<int>(u32(b, offset + 4));
        // The embedded height counts both the colour image and the mask, so it is halved.
        e.height = static_cast<int>(u32(b, offset + 8)) / 2;
        e.bitsPerPixel = u16(b, offset + 14);
        // A directory width byte of 0 stands for 256.
        const int dirW = static_cast<unsigned char>(b[d]) ? static_cast<unsigned char>(b[d]) : 256;
        if (dirW != e.width) return failWith<Result>(error, "directory and image disagree on the width");
        const qsizetype stride = ((static_cast<qsizetype>(e.width) * e.bitsPerPixel + 31) / 32) * 4;
        const qsizetype maskStride = ((static_cast<qsizetype>(e.width) + 31) / 32) * 4;
        // Header, a full 2^bpp colour table, then colour rows plus 1-bit mask rows: 16x16 at 4
        // bits gives 40 + 64 + (8 + 4) * 16 = 296.
        const qsizetype expected = 40 + 4 * (qsizetype{1} << e.bitsPerPixel) + (stride + maskStride) * e.height;
        if (size != expected) return failWith<Result>(error, "entry size does not match its header");
        entries.push_back(e);
    }
    return entries;
}

std::optional<Wav> parseWav(const QByteArray& b, std::string* error)
{
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return failWith<Wav>(error, "not a RIFF/WAVE file");
    // The RIFF size excludes the 8 bytes of the "RIFF" tag and the size field itself.
    if (u32(b, 4) != static_cast<std::uint32_t>(b.size() - 8))
        return failWith<Wav>(error, "RIFF size disagrees with the file");
    Wav wav;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const std::uint32_t size = u32(b, at + 4);
        const qsizetype body = at + 8;
        if (body + size > b.size()) return failWith<Wav>(error, "chunk runs past the end");
        if (id == "fmt ") {
            if (size < 16 || u16(b, body) != 1) return failWith<Wav>(error, "format is not PCM");
            wav.channels = u16(b, body + 2);
            wav.sampleRate = static_cast<int>(u32(b, body + 4));
            wav.bitsPerSample = u16(b, body + 14);
            // E.g. 22050 Hz mono 16-bit needs a byte rate of 44100 and a block align of 2.
            if (u32(b, body + 8) != static_cast<std::uint32_t>(wav.sampleRate * wav.channels * wav.bitsPerSample / 8)
                || u16(b, body + 12) != wav.channels * wav.bitsPerSample / 8)
                return failWith<Wav>(error, "byte rate or block align inconsistent");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || wav.bitsPerSample != 16) return failWith<Wav>(error, "data before a 16-bit format");
            // An odd trailing byte in the data chunk is ignored.
            for (qsizetype i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(u16(b, body + i)));
            // Parsing stops at the first data chunk; any chunks after it are never examined.
            return wav;
        }
        // Chunk bodies are padded to an even length, so an odd size skips one extra byte.
        at = body + size + (size & 1);
    }
    return failWith<Wav>(error, "no data chunk");
}

} // namespace assetgen_test
