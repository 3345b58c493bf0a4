// seedgen: writes seed inputs for the fuzz targets from the build's own
// assets.
//
//   seedgen picture <picture file> <out>   a picture's stored form
//   seedgen metafile <out>                 a small metafile's stored form
//   seedgen empty-picture <out>            an empty picture's stored form
//   seedgen wave24 <out>                   a short 24-bit wave file (SDL's part)
//   seedgen slice <offset> <length> <in> <out>  a part of a file
//
// Exit code 0 on success, 1 with the reason on stderr.

#include "platform/automation/picture.h"
#include "platform/automation/stream.h"
#include "platform/graphics/metafilerecorder.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QtEndian>

#include <cstdio>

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
    le16(1);        // PCM
    le16(1);        // mono
    le32(11025);    // frames a second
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
    if (verb == QLatin1String("empty-picture") && args.size() == 2)
        return writePicture(createEmptyPicture(), args[1]);
    if (verb == QLatin1String("wave24") && args.size() == 2) return write(args[1], wave24());
    if (verb == QLatin1String("slice") && args.size() == 5) {
        QFile in(args[3]);
        if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(args[3]));
        return write(args[4], in.readAll().mid(args[1].toLongLong(), args[2].toLongLong()));
    }
    return fail(QStringLiteral("usage: seedgen picture|metafile|empty-picture|wave24|slice ..."));
}
