/*
 * Draws a picture inside a sunken panel frame and turns mouse and keyboard use into one clicked()
 * signal. A left press sets pressed_, and the matching release counts as a click only if it lands
 * inside the box; Space or Enter clicks at once. Painting clips the picture to the area inside the
 * frame and adds the focus mark while the box has focus, so each focus change forces a repaint.
 */
#include "picturebox.h"

#include "platform/graphics/focusmark.h"
#include "platform/graphics/layoutscale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vorbix {

namespace {

// The focus mark lies this many pixels inside the border.
constexpr int focusMarkInset = 2;

} // namespace

PictureBox::PictureBox(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // Parts the picture does not cover show the palette's background colour.
    setAutoFillBackground(true);
}

void PictureBox::setPicture(const DensePicture& picture)
{
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // With no picture and no focus mark to draw, the frame alone is enough.
    if (picture_.isNull() && !hasFocus()) return;
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    picture_.draw(painter, inner.topLeft(), platform::layoutScale());
    if (hasFocus())
        platform::drawFocusMark(painter,
                                inner.adjusted(focusMarkInset, focusMarkInset, -focusMarkInset, -focusMarkInset));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QFrame::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before pressed_ is cleared: a release outside the box, or one without a press that
    // began on it, gives no click; clicked() follows the base class's handling.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    QFrame::mouseReleaseEvent(event);
    if (click) emit clicked();
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    const bool space = event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier;
    // The keypad Enter key carries KeypadModifier, so that bit alone is allowed; Shift+Enter or
    // Ctrl+Space go to the base handler.
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0);
    if (!space && !enter) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    // Holding the key accepts every repeat but clicks only once.
    if (!event->isAutoRepeat()) emit clicked();
}

void PictureBox::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    // Repaint to show the focus mark.
    update();
}

void PictureBox::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    // Repaint to remove the focus mark.
    update();
}

} // namespace vorbix
