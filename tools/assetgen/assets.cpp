#include "assets.h"

#include "cardsheet.h"
#include "fonts.h"
#include "pictures.h"
#include "tablepictures.h"

#include <QDir>
#include <QPainter>

#include <cstdio>

namespace assetgen {
namespace {

bool put(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    if (!QDir().mkpath(dir) || !writeFile(path, bytes)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool putPng(const QString& dir, const QString& name, const QImage& image)
{
    const QString path = QDir(dir).filePath(name);
    if (!QDir().mkpath(dir) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool putJpeg(const QString& dir, const QString& name, const QImage& image)
{
    const QString path = QDir(dir).filePath(name);
    if (!QDir().mkpath(dir) || !image.save(path, "JPEG", 92)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The launcher icon of `size` pixels.
QImage iconPng(const AssetSet& a, int size)
{
    for (std::size_t i = 0; i < a.iconPngs.size(); ++i)
        if (iconPngSizes[i] == size) return a.iconPngs[i];
    return {};
}

} // namespace

AssetSet generateAssets()
{
    AssetSet a;
    a.cardSheet = buildCardSheet();
    a.cardMask = buildCardMask();
    a.toolbox = drawToolboxBitmap();
    a.tableCloth = drawTableCloth();
    a.tableBrick = drawTableBrick();
    a.tableMarble = drawTableMarble();
    a.tableWood = drawTableWood();
    a.titleLogo = drawTitleLogo();
    a.customBack = drawCustomBack();
    a.makerPicture = drawMakerPicture();
    a.iconFile = drawIconFileImages();
    for (int size : iconPngSizes) a.iconPngs.push_back(drawIconPng(size));
    a.iconSvg = drawIconSvg();
    a.sounds = synthesiseSounds();
    a.cardSheets = {buildCardSheet(2), buildCardSheet(3)};
    a.cardMasks = {buildCardMask(2), buildCardMask(3)};
    a.tableCloths = {drawTableCloth(2), drawTableCloth(3)};
    a.tableBricks = {drawTableBrick(2), drawTableBrick(3)};
    a.tableMarbles = {drawTableMarble(2), drawTableMarble(3)};
    a.tableWoods = {drawTableWood(2), drawTableWood(3)};
    a.titleLogos = {drawTitleLogo(2), drawTitleLogo(3)};
    a.makerPictures = {drawMakerPicture(2), drawMakerPicture(3)};
    return a;
}

bool writeCardLibraryAssets(const AssetSet& a, const QString& dir)
{
    return put(dir, QStringLiteral("cards.bmp"), encodeBmp4(a.cardSheet))
        && put(dir, QStringLiteral("cardmask.bmp"), encodeBmp4(a.cardMask))
        && put(dir, QStringLiteral("toolbox.bmp"), encodeBmp4(a.toolbox))
        && put(dir, QStringLiteral("cards-2x.bmp"), encodeBmp4(a.cardSheets.x2))
        && put(dir, QStringLiteral("cardmask-2x.bmp"), encodeBmp4(a.cardMasks.x2))
        && put(dir, QStringLiteral("cards-3x.bmp"), encodeBmp4(a.cardSheets.x3))
        && put(dir, QStringLiteral("cardmask-3x.bmp"), encodeBmp4(a.cardMasks.x3));
}

bool writeGameAssets(const AssetSet& a, const QString& dir)
{
    bool ok = put(dir, QStringLiteral("table-cloth.bmp"), encodeBmp24(a.tableCloth))
        && put(dir, QStringLiteral("table-brick.bmp"), encodeBmp24(a.tableBrick))
        && put(dir, QStringLiteral("table-marble.bmp"), encodeBmp24(a.tableMarble))
        && put(dir, QStringLiteral("table-wood.bmp"), encodeBmp24(a.tableWood))
        && put(dir, QStringLiteral("title.bmp"), encodeBmp24(a.titleLogo))
        && put(dir, QStringLiteral("customback.bmp"), encodeBmp24(a.customBack))
        && put(dir, QStringLiteral("maker.bmp"), encodeBmp24(a.makerPicture))
        && put(dir, QStringLiteral("vorbix.ico"), encodeIco(a.iconFile));
    for (std::size_t i = 0; ok && i < a.iconPngs.size(); ++i)
        ok = putPng(dir, QStringLiteral("vorbix-%1.png").arg(iconPngSizes[i]), a.iconPngs[i]);
    ok = ok && put(dir, QStringLiteral("vorbix.svg"), a.iconSvg);
    // The denser table pictures as JPEG: textures of fine noise, which a
    // lossless file would keep at several megabytes each.
    const struct {
        const char* name;
        const DenserPictures& pictures;
        bool photo;
    } denser[] = {
        {"table-cloth", a.tableCloths, true},   {"table-brick", a.tableBricks, true},
        {"table-marble", a.tableMarbles, true}, {"table-wood", a.tableWoods, true},
        {"title", a.titleLogos, false},         {"maker", a.makerPictures, false},
    };
    for (const auto& d : denser) {
        for (int scale : {2, 3}) {
            const QImage& image = scale == 2 ? d.pictures.x2 : d.pictures.x3;
            const QString name = QStringLiteral("%1-%2x.%3")
                                     .arg(QLatin1String(d.name))
                                     .arg(scale)
                                     .arg(d.photo ? QStringLiteral("jpg") : QStringLiteral("png"));
            ok = ok && (d.photo ? putJpeg(dir, name, image) : putPng(dir, name, image));
        }
    }
    return ok;
}

bool writeSounds(const AssetSet& a, const QString& dir)
{
    for (const Sound& s : a.sounds)
        if (!put(dir, s.fileName, encodeWav(s.samples, soundSampleRate))) return false;
    return true;
}

QImage contactSheet(const AssetSet& a, int scale)
{
    struct Item {
        QString caption;
        QImage image;
    };
    const std::vector<Item> pictures = {
        {QStringLiteral("title.bmp"), a.titleLogo},           {QStringLiteral("customback.bmp"), a.customBack},
        {QStringLiteral("maker.bmp"), a.makerPicture},        {QStringLiteral("cardmask.bmp"), a.cardMask},
        {QStringLiteral("toolbox.bmp"), a.toolbox},           {QStringLiteral("icon 16"), a.iconFile[0].alpha},
        {QStringLiteral("icon 32"), a.iconFile[1].alpha},     {QStringLiteral("icon 16/256"), a.iconFile[2].alpha},
        {QStringLiteral("icon 32/256"), a.iconFile[3].alpha}, {QStringLiteral("png 24"), iconPng(a, 24)},
        {QStringLiteral("png 48"), iconPng(a, 48)},           {QStringLiteral("png 64"), iconPng(a, 64)},
    };
    const std::vector<Item> tables = {
        {QStringLiteral("table-cloth.bmp"), a.tableCloth},
        {QStringLiteral("table-brick.bmp"), a.tableBrick},
        {QStringLiteral("table-marble.bmp"), a.tableMarble},
        {QStringLiteral("table-wood.bmp"), a.tableWood},
    };
    constexpr int gap = 24;
    constexpr int captionHeight = 28;
    constexpr int minColumn = 150; // room for the caption of a tiny picture
    const int sheetW = a.cardSheet.width() * scale;
    const int sheetH = a.cardSheet.height() * scale;
    const int tableW = a.tableCloth.width() * scale;
    const int tableH = a.tableCloth.height() * scale;
    int smallRowH = 0;
    int smallRowW = 0;
    for (const Item& it : pictures) {
        smallRowH = std::max(smallRowH, it.image.height() * scale);
        smallRowW += std::max(it.image.width() * scale, minColumn) + gap;
    }
    const int width = std::max({sheetW, 2 * tableW + gap, smallRowW}) + 2 * gap;
    const int height =
        gap + captionHeight + sheetH + gap + captionHeight + smallRowH + gap + 2 * (captionHeight + tableH + gap);

    QImage out(width, height, QImage::Format_RGB32);
    out.fill(QColor(70, 70, 78));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(liberationFont(FontFace::SansBold, 18, true));
    p.setPen(Qt::white);
    auto place = [&](const Item& it, int x, int y) {
        p.drawText(x, y + captionHeight - 8, it.caption);
        const QImage img = it.image.convertToFormat(QImage::Format_ARGB32);
        p.drawImage(QRect(x, y + captionHeight, img.width() * scale, img.height() * scale), img);
    };
    int y = gap;
    place({QStringLiteral("cards.bmp (rows: clubs, diamonds, hearts, spades, backs)"), a.cardSheet}, gap, y);
    y += captionHeight + sheetH + gap;
    int x = gap;
    for (const Item& it : pictures) {
        place(it, x, y);
        x += std::max(it.image.width() * scale, minColumn) + gap;
    }
    y += captionHeight + smallRowH + gap;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        place(tables[i], gap + static_cast<int>(i % 2) * (tableW + gap),
              y + static_cast<int>(i / 2) * (captionHeight + tableH + gap));
    }
    return out;
}

} // namespace assetgen
