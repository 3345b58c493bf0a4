// seedgen: writes seed inputs for the fuzz targets from the build's own
// assets.
//
//   seedgen picture <picture file> <out>   a picture's stored form
//   seedgen metafile <out>                 a small metafile picture's stored form
//   seedgen metafiles <dir>                metafiles' stored forms, one for each
//                                          kind of record and what is drawn as an image
//   seedgen hostile <picture dir> <metafile dir>
//                                          the hostile pictures (hostilepictures.h); those
//                                          in the current metafile form also as metafiles
//   seedgen card-pictures <card> <out>     a card's stored bytes with a metafile as its
//                                          CustomBack and as its MouseIcon
//   seedgen empty-picture <out>            an empty picture's stored form
//   seedgen wave24 <out>                   a short 24-bit wave file (SDL's part)
//   seedgen slice <offset> <length> <in> <out>  a part of a file
//
// Exit code 0 on success, 1 with the reason on stderr.

#include "platform/automation/picture.h"
#include "platform/automation/stream.h"
#include "platform/graphics/metafile/metafilecodec.h"
#include "platform/graphics/metafile/metafilerecorder.h"

#include "fuzz/hostilepictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using namespace platform;

namespace {

int fail(const QString& why)
{
    std::fprintf(stderr, "seedgen: %s\n", qPrintable(why));
    return 1;
}

int write(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return 0;
}

int writePicture(const ComPtr<IPicture>& picture, const QString& path)
{
    if (!picture) return fail(QStringLiteral("no picture for %1").arg(path));
    ComPtr<IStream> stream = createMemoryStream();
    if (failed(picture.query<IPersistStream>()->Save(stream.get(), true)))
        return fail(QStringLiteral("cannot save the picture for %1").arg(path));
    return write(path, streamBytes(stream.get()));
}

QByteArray pictureBytes(const ComPtr<IPicture>& picture)
{
    ComPtr<IStream> stream = createMemoryStream();
    if (!picture || failed(picture.query<IPersistStream>()->Save(stream.get(), true))) return {};
    return streamBytes(stream.get());
}

// Small drawings that between them make every kind of record, and some that
// are drawn as an image.
std::vector<std::pair<QString, std::function<void(QPainter&)>>> drawings()
{
    QImage translucent(5, 3, QImage::Format_ARGB32);
    translucent.fill(qRgba(20, 40, 200, 120));
    return {
        {QStringLiteral("shapes"),
         [](QPainter& p) {
             p.setPen(QPen(Qt::darkGreen, 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
             p.setBrush(QColor(250, 200, 0, 180));
             p.drawRect(1, 1, 10, 6);
             p.drawEllipse(QRectF(4.5, 2.5, 12, 9));
             p.drawLine(0, 15, 23, 0);
             p.drawPolyline(QPolygonF(QList<QPointF>{{1, 14}, {6, 3}, {12, 14}}));
             p.drawPolygon(QPolygonF(QList<QPointF>{{12, 0}, {19, 15}, {1, 5}, {23, 5}, {5, 15}}), Qt::WindingFill);
         }},
        {QStringLiteral("state"),
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setClipRect(2, 2, 18, 10);
             p.save();
             p.translate(3, 1);
             p.scale(1.5, 2);
             p.fillRect(0, 0, 8, 4, Qt::red);
             p.restore();
             p.setOpacity(0.5);
             p.fillRect(0, 0, 24, 16, Qt::blue);
         }},
        {QStringLiteral("text"),
         [](QPainter& p) {
             p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
             p.drawText(QPointF(1, 8), QStringLiteral("Qv"));
             QFont bold(QStringLiteral("DejaVu Serif"));
             bold.setPixelSize(9);
             bold.setBold(true);
             bold.setItalic(true);
             p.setFont(bold);
             p.drawText(QPointF(4, 15), QStringLiteral("Ace \u00e9"));
         }},
        {QStringLiteral("images"),
         [translucent](QPainter& p) {
             QImage opaque(4, 4, QImage::Format_RGB32);
             opaque.fill(Qt::darkCyan);
             p.drawImage(QRect(0, 0, 8, 8), opaque);
             p.drawImage(QPoint(10, 2), translucent);
         }},
        {QStringLiteral("drawn-as-images"),
         [](QPainter& p) {
             QPainterPath curve;
             curve.moveTo(1, 1);
             curve.cubicTo(20, 0, 0, 15, 22, 15);
             p.drawPath(curve);
             p.setPen(QPen(Qt::red, 1, Qt::DashLine));
             p.drawLine(0, 8, 23, 8);
             p.rotate(15);
             p.fillRect(8, 0, 6, 6, Qt::green);
         }},
    };
}

int writeHostile(const QString& pictureDir, const QString& metafileDir)
{
    for (const auto& picture : hostilepictures::all()) {
        const QString name = QString::fromLatin1(picture.file);
        if (const int rc = write(pictureDir + QLatin1Char('/') + name, picture.stored)) return rc;
        if (isStoredMetafile(QByteArrayView(picture.stored).sliced(8)))
            if (const int rc = write(metafileDir + QLatin1Char('/') + name, picture.stored.mid(8))) return rc;
    }
    return 0;
}

int writeMetafiles(const QString& dir)
{
    for (const auto& [name, draw] : drawings()) {
        const auto drawing = recordMetafile(QSize(24, 16), draw);
        if (!drawing) return fail(QStringLiteral("the drawing %1 is beyond a metafile's budgets").arg(name));
        if (const int rc = write(dir + QStringLiteral("/%1.bin").arg(name), writeMetafile(*drawing))) return rc;
    }
    return 0;
}

// The card's stored bytes up to its pictures (the version, extent, stock
// properties and the card's own five: 30 bytes), then a metafile picture as
// each of its two pictures.
int writeCardWithMetafiles(const QString& cardPath, const QString& out)
{
    constexpr qsizetype beforePictures = 30;
    QFile in(cardPath);
    if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(cardPath));
    const QByteArray card = in.read(beforePictures);
    if (card.size() != beforePictures) return fail(QStringLiteral("%1 is no stored card").arg(cardPath));
    QByteArray stored = card;
    const auto all = drawings();
    for (const std::size_t which : {std::size_t(0), std::size_t(2)}) {
        const auto drawing = recordMetafile(QSize(24, 16), all[which].second);
        const QByteArray picture = drawing ? pictureBytes(createMetafilePicture(*drawing)) : QByteArray();
        if (picture.isEmpty()) return fail(QStringLiteral("cannot make the metafile picture"));
        // Flag 0, then the standard picture's class id as stored (data1, data2
        // and data3 little-endian).
        stored += QByteArray(1, '\0') + QByteArray::fromHex("0452e30b918fce119de300aa004bb851") + picture;
    }
    return write(out, stored);
}

QByteArray wave24()
{
    const int frames = 64;
    QByteArray samples;
    for (int i = 0; i < frames; ++i) {
        const qint32 value = (i % 16 - 8) * 0x080000;
        samples.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF)).append(char((value >> 16) & 0xFF));
    }
    QByteArray out("RIFF....WAVEfmt ");
    auto le32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto le16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    le32(16);
    le16(1);     // PCM
    le16(1);     // mono
    le32(11025); // frames a second
    le32(11025 * 3);
    le16(3);
    le16(24);
    out.append("data");
    le32(quint32(samples.size()));
    out.append(samples);
    qToLittleEndian(quint32(out.size() - 8), out.data() + 4);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString verb = args.value(0);
    if (verb == QLatin1String("picture") && args.size() == 3) {
        QString error;
        const ComPtr<IPicture> picture = loadPictureFile(args[1], &error);
        if (!picture) return fail(QStringLiteral("%1: %2").arg(args[1], error));
        return writePicture(picture, args[2]);
    }
    if (verb == QLatin1String("metafile") && args.size() == 2) {
        const auto drawing = recordMetafile(QSize(24, 16), [](QPainter& painter) {
            painter.setPen(QPen(Qt::darkGreen, 2));
            painter.setBrush(Qt::yellow);
            painter.drawEllipse(QRect(2, 2, 20, 12));
            painter.drawLine(0, 15, 23, 0);
            painter.drawText(QPoint(4, 14), QStringLiteral("Q"));
        });
        if (!drawing) return fail(QStringLiteral("the drawing is beyond a metafile's budgets"));
        return writePicture(createMetafilePicture(*drawing), args[1]);
    }
    if (verb == QLatin1String("metafiles") && args.size() == 2) return writeMetafiles(args[1]);
    if (verb == QLatin1String("hostile") && args.size() == 3) return writeHostile(args[1], args[2]);
    if (verb == QLatin1String("card-pictures") && args.size() == 3) return writeCardWithMetafiles(args[1], args[2]);
    if (verb == QLatin1String("empty-picture") && args.size() == 2) return writePicture(createEmptyPicture(), args[1]);
    if (verb == QLatin1String("wave24") && args.size() == 2) return write(args[1], wave24());
    if (verb == QLatin1String("slice") && args.size() == 5) {
        QFile in(args[3]);
        if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(args[3]));
        return write(args[4], in.readAll().mid(args[1].toLongLong(), args[2].toLongLong()));
    }
    return fail(QStringLiteral(
        "usage: seedgen picture|metafile|metafiles|hostile|card-pictures|empty-picture|wave24|slice ..."));
}
