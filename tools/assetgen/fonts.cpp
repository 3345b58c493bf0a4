/*
 * Returns a bold QFont from one of the bundled Liberation files at a given pixel size. Each face's
 * file is registered with Qt on first use and its family name cached, so later calls only build
 * the font.
 */
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace assetgen {

QFont liberationFont(FontFace face, int pixelSize, bool antialiased)
{
    // Holds only faces that loaded, because a failed load ends the process.
    static std::map<FontFace, QString> families;
    auto it = families.find(face);
    if (it == families.end()) {
        // The default covers enum values the switch does not list.
        const char* file = "LiberationSans-Bold.ttf";
        switch (face) {
        case FontFace::SansBold: file = "LiberationSans-Bold.ttf"; break;
        case FontFace::SansBoldItalic: file = "LiberationSans-BoldItalic.ttf"; break;
        case FontFace::SerifBold: file = "LiberationSerif-Bold.ttf"; break;
        case FontFace::SerifBoldItalic: file = "LiberationSerif-BoldItalic.ttf"; break;
        }
        const QString path = QStringLiteral(ASSETGEN_FONT_DIR "/") + QLatin1String(file);
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (names.isEmpty()) {
            std::fprintf(stderr, "assetgen: cannot load font %s\n", qPrintable(path));
            // Exit status 2 when the file does not register or reports no family.
            std::exit(2);
        }
        it = families.emplace(face, names.front()).first;
    }
    QFont font(it->second);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    // Italic only for the two italic faces, while bold is set for all four.
    font.setItalic(face == FontFace::SansBoldItalic || face == FontFace::SerifBoldItalic);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

} // namespace assetgen
