#pragma once

#include "bmpwriter.h"
#include "sounds.h"

#include <QImage>
#include <QString>

#include <vector>

namespace assetgen {

// A picture drawn again for screens of twice and of three times the density.
struct DenserPictures {
    QImage x2;
    QImage x3;
};

// Everything the generator makes, in memory.
struct AssetSet {
    // Card library: 4-bit pictures (Indexed8 with the sixteen colours).
    QImage cardSheet;
    QImage cardMask;
    QImage toolbox;
    // Game: full-colour pictures.
    QImage tableCloth;
    QImage tableBrick;
    QImage tableMarble;
    QImage tableWood;
    QImage titleLogo;
    QImage customBack;
    QImage makerPicture;
    std::vector<IconImage> iconFile;
    std::vector<QImage> iconPngs;
    QByteArray iconSvg;
    std::vector<Sound> sounds;
    // The card sheet and mask, the table pictures, the title logo and the
    // maker's picture for denser screens.
    DenserPictures cardSheets;
    DenserPictures cardMasks;
    DenserPictures tableCloths;
    DenserPictures tableBricks;
    DenserPictures tableMarbles;
    DenserPictures tableWoods;
    DenserPictures titleLogos;
    DenserPictures makerPictures;
};

AssetSet generateAssets();

// Writes the files into their folders; false (with a message on stderr) on
// the first file that cannot be written.
bool writeCardLibraryAssets(const AssetSet& a, const QString& dir);
bool writeGameAssets(const AssetSet& a, const QString& dir);
bool writeSounds(const AssetSet& a, const QString& dir);

// One PNG for review: all 70 card cells and every picture at `scale` times,
// pixel for pixel, with a caption over each.
QImage contactSheet(const AssetSet& a, int scale);

} // namespace assetgen
