#pragma once

#include "densepicture.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QRect>

namespace vorbix {

// The frame both side windows share: a fixed dialog frame with a caption but
// no system menu, close, minimise or maximise button, a fixed client area,
// centred on the screen when first shown. Its twips are laid out at the
// platform's layout scale (platform/graphics/layoutscale.h), and so are the
// point sizes of the fonts the design gives. Parented to the main window, it has
// no task-bar button of its own. Having no close button and no cancel
// button, it ignores Escape and the window manager's close request: only its
// own OK button unloads it. A focused button is pressed by Enter as by Space,
// as every button on this desktop is, whether or not it is the default.
class SideWindow : public QDialog {
    Q_OBJECT

public:
    // `clientTwips` is the client area's size in twips (15 to the pixel at
    // the layout scale 1).
    SideWindow(const QString& caption, QSize clientTwips, QWidget* parent);

    // A layout rectangle given in twips, in pixels at the layout scale, its
    // edges rounded to the nearest pixel.
    static QRect pixelsFromTwips(const QRect& twips);

    // Arial (or the metric-compatible Liberation Sans) of a size the design
    // gives in points, at the layout scale on the screen of `on`.
    static QFont designFont(qreal points, bool bold, const QWidget* on);

    // A picture embedded with the side windows (":/vorbix_windows/<path>");
    // a missing one is logged and gives a null image.
    static QImage loadPicture(const QString& path);
    // The same with its art for denser screens, "<name>-2x.<extension>" and
    // "<name>-3x.<extension>" beside it, read when a screen asks for them.
    static DensePicture loadDensePicture(const QString& path, const QString& denserExtension);
    // A picture decoded elsewhere from the same picture as the side windows'
    // own at `path`, with the side windows' art of it for denser screens.
    static DensePicture withDenserArt(QImage picture, const QString& path, const QString& denserExtension);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool centred_ = false;
};

} // namespace vorbix
