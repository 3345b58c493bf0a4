#pragma once

class QColor;
class QWidget;

namespace Ui {
class FormMain;
}

namespace vorbix {

// The form's controls laid out at the platform's layout scale
// (platform/graphics/layoutscale.h): every place and size of the form file,
// given in pixels of the design (15 twips each), and the client area, grown
// by that scale with their edges rounded. At scale 1 nothing moves.
void layOutForm(Ui::FormMain& ui);

// The main window's fonts and colours on the form's own widgets: what the
// form file cannot hold (fractional point sizes, text and line colours, the
// system colours of the etched rule, the hidden label's default look), the
// point sizes at the layout scale. It touches no picture, card, sound or
// game state, so a window that is only the form looks as the table's form
// does.
void applyFormLook(Ui::FormMain& ui);

// A label's text colour, and a line's or box's fill colour, as the table's
// options and rule texts change them later.
void setTextColor(QWidget* widget, QColor color);
void setFillColor(QWidget* widget, QColor color);

} // namespace vorbix
