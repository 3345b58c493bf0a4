// assetgen: draws every picture and synthesises every sound of the game and
// the card library, so none of them is kept as a binary in the repository.
//
//   assetgen [--cardctl DIR] [--game DIR] [--sounds DIR] [--contact-sheet FILE]
//
// --cardctl writes cards.bmp, cardmask.bmp and toolbox.bmp, and the sheet and
// mask for denser screens (cards-2x.bmp, cardmask-2x.bmp, and -3x); --game the
// table pictures, title.bmp, customback.bmp, maker.bmp, vorbix.ico, the
// vorbix-<size>.png icons and vorbix.svg, and the table pictures, title and
// maker's picture for denser screens (table-<name>-2x.jpg, title-2x.png,
// maker-2x.png, and -3x); --sounds the seven .WAV files; --contact-sheet a
// PNG of everything at 3x for review.

#include "assets.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Text needs a GUI application; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    QString cardctlDir, gameDir, soundsDir, contactSheetPath;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& opt = args[i];
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "assetgen: %s needs a value\n", qPrintable(opt));
            return 1;
        }
        const QString value = args[++i];
        if (opt == QLatin1String("--cardctl")) cardctlDir = value;
        else if (opt == QLatin1String("--game")) gameDir = value;
        else if (opt == QLatin1String("--sounds")) soundsDir = value;
        else if (opt == QLatin1String("--contact-sheet")) contactSheetPath = value;
        else {
            std::fprintf(stderr, "assetgen: unknown option %s\n", qPrintable(opt));
            return 1;
        }
    }

    const assetgen::AssetSet assets = assetgen::generateAssets();
    bool ok = true;
    if (!cardctlDir.isEmpty()) ok = ok && assetgen::writeCardLibraryAssets(assets, cardctlDir);
    if (!gameDir.isEmpty()) ok = ok && assetgen::writeGameAssets(assets, gameDir);
    if (!soundsDir.isEmpty()) ok = ok && assetgen::writeSounds(assets, soundsDir);
    if (ok && !contactSheetPath.isEmpty() && !assetgen::contactSheet(assets, 3).save(contactSheetPath, "PNG")) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(contactSheetPath));
        ok = false;
    }
    return ok ? 0 : 1;
}
