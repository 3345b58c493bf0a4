#pragma once

class QColor;
class QWidget;

namespace Ui {
class FormMain;
}

namespace vorbix {

// The main window's fonts and colours on the form's own widgets: what the
// form file cannot hold (fractional point sizes, text and line colours, the
// system colours of the etched rule, the hidden label's default look). It
// touches no picture, card, sound or game state, so a window that is only
// the form looks as the table's form does.
void applyFormLook(Ui::FormMain& ui);

// A label's text colour, and a line's or box's fill colour, as the table's
// options and rule texts change them later.
void setTextColor(QWidget* widget, QColor color);
void setFillColor(QWidget* widget, QColor color);

} // namespace vorbix
