/*
 * Frames a fixed-size modal dialog whose size and control positions come from twips, and supplies
 * font and embedded-picture helpers for the windows built on it. Picture paths resolve under
 * ":/vorbix_windows/", and the names of the denser art are derived from the same path. reject()
 * does nothing, so only an explicit accept or similar call ends the dialog. Enter is routed to
 * whichever enabled, visible push button has focus, and the first show the application makes
 * centres the window on a screen.
 */
#include "sidewindow.h"

#include "windowslog.h"

#include "platform/graphics/layoutscale.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <cmath>

namespace vorbix {

SideWindow::SideWindow(const QString& caption, QSize clientTwips, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(caption);
    setModal(true);
    // For 8475 by 4020 twips at 15 twips a pixel, the client area is 565 by 268 pixels at scale 1.
    setFixedSize(platform::pixelsFromTwips(clientTwips.width()), platform::pixelsFromTwips(clientTwips.height()));
}

QRect SideWindow::pixelsFromTwips(const QRect& twips)
{
    return platform::pixelsFromTwips(twips);
}

QFont SideWindow::designFont(qreal points, bool bold, const QWidget* on)
{
    QFont font(QStringLiteral("Arial"));
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    // Without a widget the point size is scaled for 96 dots an inch.
    font.setPointSizeF(platform::scaledPoints(points, on ? on->logicalDpiY() : 96));
    font.setBold(bold);
    return font;
}

QImage SideWindow::loadPicture(const QString& path)
{
    const QString resource = QStringLiteral(":/vorbix_windows/") + path;
    QImage image(resource);
    // The null image is still returned, so callers get a picture that draws nothing.
    if (image.isNull()) qCWarning(lcWindows) << "missing picture" << resource;
    return image;
}

DensePicture SideWindow::loadDensePicture(const QString& path, const QString& denserExtension)
{
    return withDenserArt(loadPicture(path), path, denserExtension);
}

DensePicture SideWindow::withDenserArt(QImage picture, const QString& path, const QString& denserExtension)
{
    // Drops the extension: "bitmap/table-wood.bmp" with "jpg" gives
    // ":/vorbix_windows/bitmap/table-wood-2x.jpg" and "-3x.jpg"; with no dot, lastIndexOf gives -1
    // and left(-1) keeps the whole path.
    const QString base = QStringLiteral(":/vorbix_windows/") + path.left(path.lastIndexOf(QLatin1Char('.')));
    return DensePicture(std::move(picture), base + QStringLiteral("-2x.") + denserExtension,
                        base + QStringLiteral("-3x.") + denserExtension);
}

void SideWindow::reject()
{
    // Neither Escape nor the window manager closes the window; OK does.
}

void SideWindow::keyPressEvent(QKeyEvent* event)
{
    // A button that is neither the default nor a default candidate leaves
    // Enter to its window.
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0);
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && button && button->isEnabled() && button->isVisible()) {
        button->click();
        return;
    }
    // Any other key, or Enter with no usable focused button, gets QDialog's own handling.
    QDialog::keyPressEvent(event);
}

void SideWindow::showEvent(QShowEvent* event)
{
    // centred_ limits this to the first show; spontaneous show events, sent by the window system,
    // never trigger it.
    if (!centred_ && !event->spontaneous()) {
        centred_ = true;
        QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // Centres in the area left free of task bars: a 565 by 268 window on an available area
            // of 1920 by 1040 at the origin lands at (677, 385).
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QDialog::showEvent(event);
}

} // namespace vorbix
