#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>

namespace vorbix {

// The frame both side windows share: a fixed dialog frame with a caption but
// no system menu, close, minimise or maximise button, a fixed client area,
// centred on the screen when first shown. Parented to the main window, it has
// no task-bar button of its own. Having no close button and no cancel
// button, it ignores Escape and the window manager's close request: only its
// own OK button unloads it. A focused button is pressed by Enter as by Space,
// as every button on this desktop is, whether or not it is the default.
class SideWindow : public QDialog {
    Q_OBJECT

public:
    // `clientTwips` is the client area's size in twips (15 to the pixel).
    SideWindow(const QString& caption, QSize clientTwips, QWidget* parent);

    // A layout rectangle given in twips, in pixels; sizes that do not divide
    // by 15 are rounded to the nearest pixel.
    static QRect pixelsFromTwips(const QRect& twips);

    // A picture embedded with the side windows (":/vorbix_windows/<path>");
    // a missing one is logged and gives a null image.
    static QImage loadPicture(const QString& path);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool centred_ = false;
};

} // namespace vorbix
