#pragma once

#include <QByteArray>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

// Dialog templates: the layout of a dialog or property page as a module
// embeds it (a ResourceKind::Dialog resource), in JSON:
//
//   {
//     "font": { "name": "MS Sans Serif", "size": 8 },
//     "width": 250, "height": 110,
//     "style": ["child", "setfont"],
//     "controls": [
//       { "id": 207, "kind": "static", "text": "&Value:",
//         "x": 11, "y": 12, "w": 43, "h": 9, "style": ["right", "group"] },
//       { "id": 202, "kind": "combobox", "x": 58, "y": 10, "w": 110, "h": 51,
//         "style": ["dropdownlist", "vscroll", "tabstop"] }
//     ]
//   }
//
// Controls are listed in tab order. Positions and sizes are dialog units: a
// horizontal unit is a quarter, a vertical unit an eighth of the font's base
// character cell. A combo box's height includes its dropped-down list. "&"
// in a text marks the access key. Unknown kinds or style names, missing or
// out-of-range numbers and repeated ids make the template invalid.

enum class DialogControlKind { Static, ComboBox, CheckBox, PushButton, Edit, GroupBox };

enum DialogControlStyle : std::uint32_t {
    DCS_RIGHT = 0x1,         // static text aligned right
    DCS_CENTER = 0x2,        // static text centred
    DCS_GROUP = 0x4,         // starts a group of controls
    DCS_TABSTOP = 0x8,       // reached with the Tab key
    DCS_DROPDOWNLIST = 0x10, // combo box: a list without an edit field
    DCS_VSCROLL = 0x20,      // vertical scroll bar
    DCS_AUTOCHECKBOX = 0x40, // check box that toggles itself when clicked
    DCS_SORT = 0x80,         // combo box entries kept sorted
    DCS_DEFAULT = 0x100,     // the default push button
    DCS_DISABLED = 0x200,
};

enum DialogStyle : std::uint32_t {
    DS_CHILD = 0x1,   // a child window (a property page), not a window of its own
    DS_SETFONT = 0x2, // the template names the font
    DS_CAPTION = 0x4, // the window has a title bar with the template's caption
};

struct DialogControlTemplate {
    int id = -1; // -1 for a static text nobody looks up
    DialogControlKind kind = DialogControlKind::Static;
    QString text;
    QRect rect; // dialog units
    std::uint32_t style = 0;
};

struct DialogTemplate {
    QString fontName = QStringLiteral("MS Sans Serif");
    int pointSize = 8;
    QSize size; // dialog units
    std::uint32_t style = 0;
    QString caption;
    std::vector<DialogControlTemplate> controls;
};

// Reads a template; an invalid one gives nothing and says why in `error`.
std::optional<DialogTemplate> parseDialogTemplate(const QByteArray& json, QString* error = nullptr);

// The font a template's controls are shown in. "MS Sans Serif" is not found
// on Linux; Liberation Sans, drawn to the same widths, stands in for it.
QFont dialogFont(const QString& name, int pointSize);

// The base character cell in pixels that dialog units are measured in: the
// average width of the letters and the line height of the dialog's font. For
// "MS Sans Serif" 8 pt, the font page templates are laid out for, the classic
// 6 x 13 cell is used whatever font stands in for it, so that such layouts
// come out the same on every machine.
QSize dialogBaseUnits(const QString& fontName, int pointSize);

// Dialog units to pixels, rounding to the nearest pixel.
QRect dialogUnitsToPixels(const QRect& dialogUnits, QSize baseUnits);

// Builds a dialog's widgets from a template: a plain QWidget (the page or
// dialog body) holding one widget per control, each named "id<N>", placed,
// sized and chained in tab order as the template says. Static texts with an
// access key get the next control as their buddy. Null for an invalid
// template, with the reason in `error`.
QWidget* createDialogFromTemplate(QWidget* parent, const QByteArray& json, QString* error = nullptr);
QWidget* createDialogFromTemplate(QWidget* parent, const DialogTemplate& dialogTemplate);

// A control of a dialog made by createDialogFromTemplate, by its id; null if none.
QWidget* controlById(QWidget* dialog, int id);
// The template id of a control widget, or -1.
int controlId(const QWidget* control);

} // namespace platform
