#pragma once
// Stored pictures built to hurt a host, kept as rows of the picture's
// bad-input table (tests/platform/automation/picture_test.cpp) and as seeds
// of the picture and metafile fuzz targets (seedgen hostile): the four
// metafiles in the earlier QPicture-based form that once hurt a host inside
// Qt's replay, rebuilt from their description, and the same spirit in the
// current metafile form. Each is a picture's whole stored form ("lt", length,
// content). Header-only: the test and seedgen build it.

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bmpcodec.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <cstring>
#include <vector>

namespace hostilepictures {

inline QByteArray le16(std::uint16_t v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}

inline QByteArray le32(std::uint32_t v)
{
    return le16(std::uint16_t(v)) + le16(std::uint16_t(v >> 16));
}

inline QByteArray be16(std::uint16_t v)
{
    return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF));
}

inline QByteArray be32(std::uint32_t v)
{
    return be16(std::uint16_t(v >> 16)) + be16(std::uint16_t(v));
}

inline QByteArray beDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return be32(std::uint32_t(bits >> 32)) + be32(std::uint32_t(bits));
}

inline QByteArray leDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return le32(std::uint32_t(bits)) + le32(std::uint32_t(bits >> 32));
}

inline QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A picture's stored form around its content.
inline QByteArray storedPicture(const QByteArray& content)
{
    return QByteArray("lt\0\0", 4) + le32(std::uint32_t(content.size())) + content;
}

// A metafile in the earlier stored form: "QVWM", width and height, then a
// recording in Qt's QPicture layout (big-endian: "QPIC", a checksum of what
// follows the checksum, format 6.4, the opening record with its record count,
// then records of a code and a length byte, or 255 and a 4-byte length).
inline QByteArray qpictureForm(const QByteArray& records, std::uint32_t recordCount)
{
    QByteArray recording = QByteArray("QPIC") + be16(0) + be16(20) + be16(0);
    recording += QByteArray(1, char(30)) + QByteArray(1, char(20)) + be32(0) + be32(0) + be32(6) + be32(6)
                 + be32(recordCount) + records;
    const quint16 sum = qChecksum(QByteArrayView(recording).sliced(6));
    recording.replace(4, 2, be16(sum));
    return storedPicture(QByteArray("QVWM") + le32(6) + le32(6) + recording);
}

inline QByteArray qpictureRecord(std::uint8_t code, const QByteArray& contents)
{
    if (contents.size() < 255) return QByteArray(1, char(code)) + QByteArray(1, char(contents.size())) + contents;
    return QByteArray(1, char(code)) + QByteArray(1, char(255)) + be32(std::uint32_t(contents.size())) + contents;
}

// A QPicture pen record that claims 0xFFFFFFF0 dash entries and holds two.
inline QByteArray qpictureHostilePen()
{
    QByteArray brush = QByteArray(1, char(1)) + QByteArray(11, '\x01');
    for (int i = 0; i < 9; ++i) brush += beDouble(i % 4 == 0 ? 1.0 : 0.0);
    return qpictureRecord(46, be16(0x0110) + QByteArray(1, '\0') + beDouble(1) + brush + beDouble(2)
                                  + be32(0xFFFFFFF0u) + beDouble(1) + beDouble(2) + QByteArray(1, '\0'));
}

// A metafile in the current stored form: "QVMF", version 1, no flags, the
// frame, the record count, then the records as given.
inline QByteArray metafileContent(QSize frame, std::uint32_t count, const QByteArray& records)
{
    return QByteArray("QVMF") + le16(1) + le16(0) + le32(std::uint32_t(frame.width()))
           + le32(std::uint32_t(frame.height())) + le32(count) + records;
}

inline QByteArray metafileForm(QSize frame, std::uint32_t count, const QByteArray& records)
{
    return storedPicture(metafileContent(frame, count, records));
}

inline QByteArray metafileRecord(std::uint16_t kind, const QByteArray& contents)
{
    return le16(kind) + le16(0) + le32(std::uint32_t(contents.size())) + contents;
}

struct Picture {
    const char* file;        // its seed's file name
    const char* description; // its row's name
    QByteArray stored;       // the picture's whole stored form
    bool loads;              // a metafile within the budgets, or CTL_E_INVALIDPICTURE
};

inline std::vector<Picture> all()
{
    // The earlier form: a QPicture recording, which Qt would replay.
    const QByteArray pen = qpictureHostilePen();
    // An image record whose PNG has a header of bit depth 3 and a private
    // chunk; the chunk's payload holds the hostile pen.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(4) + be32(4)
                           + QByteArray("\x03\x00\x00\x00\x00", 5) + be32(0) + be32(std::uint32_t(pen.size()))
                           + "prVt" + pen + be32(0) + be32(0) + "IEND" + be32(0);
    QByteArray clipRects;
    for (int i = 0; i < 150000; ++i)
        clipRects += be32(std::uint32_t(i % 6)) + be32(std::uint32_t(i % 5)) + be32(1) + be32(1);

    // The same in the current form's spirit.
    const QByteArray save = metafileRecord(4, {});
    const QByteArray clip = metafileRecord(7, leDouble(1) + leDouble(1) + leDouble(4) + leDouble(4));
    const QByteArray line = metafileRecord(17, le32(1) + leDouble(0) + leDouble(0) + leDouble(6) + leDouble(6));
    // A BMP of 4 x 4 pixels whose pixels stop after its headers; a whole line
    // record follows inside the image's length.
    const QByteArray earlyEndingBmp = platform::saveBmp(platform::Bitmap(4, 4)).left(54) + line;
    const QByteArray image = metafileRecord(22, repeated(leDouble(2), 4) + le32(std::uint32_t(earlyEndingBmp.size()))
                                                    + earlyEndingBmp + le32(0));
    const QSize frame(6, 6);

    return {
        {"qpicture-end-then-saves.bin", "earlier form: End first, then 200,000 nested saves",
         qpictureForm(qpictureRecord(31, {}) + repeated(qpictureRecord(32, {}), 200000), 200002), false},
        {"qpicture-end-then-pen.bin", "earlier form: End first, then a pen claiming 0xFFFFFFF0 dashes",
         qpictureForm(qpictureRecord(31, {}) + pen, 2), false},
        {"qpicture-early-ending-png.bin", "earlier form: a PNG that stops early",
         qpictureForm(qpictureRecord(18, repeated(beDouble(0), 4) + be32(1) + png + repeated(beDouble(0), 4) + be32(0)),
                      1),
         false},
        {"qpicture-clip-region.bin", "earlier form: a clip region of 150,000 rectangles",
         qpictureForm(qpictureRecord(61, be32(std::uint32_t(8 + clipRects.size())) + be32(10) + be32(150000)
                                             + clipRects + QByteArray(1, '\x01')),
                      1),
         false},
        {"saves-past-the-count.bin", "a line, then 200,000 saves past the record count",
         metafileForm(frame, 1, line + repeated(save, 200000)), false},
        {"saves-200000.bin", "200,000 nested saves", metafileForm(frame, 200000, repeated(save, 200000)), false},
        {"saves-65.bin", "65 nested saves", metafileForm(frame, 65, repeated(save, 65)), false},
        {"saves-64.bin", "64 nested saves", metafileForm(frame, 64, repeated(save, 64)), true},
        {"polyline-claiming-points.bin", "a polyline claiming 0xFFFFFFF0 points",
         metafileForm(frame, 1, metafileRecord(18, le32(0xFFFFFFF0u) + leDouble(1) + leDouble(2))), false},
        {"record-claiming-4gb.bin", "a record claiming 4 GB",
         metafileForm(frame, 1, le16(18) + le16(0) + le32(0xFFFFFFF0u) + le32(1)), false},
        {"early-ending-bmp.bin", "an image whose BMP stops early", metafileForm(frame, 1, image), false},
        {"clips-150000.bin", "150,000 clip rectangles", metafileForm(frame, 150000, repeated(clip, 150000)), false},
        {"clips-65536.bin", "65,536 clip rectangles", metafileForm(frame, 65536, repeated(clip, 65536)), true},
    };
}

} // namespace hostilepictures
