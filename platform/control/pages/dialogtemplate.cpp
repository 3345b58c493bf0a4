/*
 * Reads a dialog template written as JSON (an optional font, a size in dialog units, styles, a
 * caption and a list of controls) into a DialogTemplate, and builds a Qt widget tree from it.
 * Parsing goes through Reader, which keeps only the first error while reading continues, so a bad
 * template fails with one message naming where. Building converts dialog units to pixels through
 * base units measured from the template's font, creates one widget per control in list order, then
 * links tab order and label buddies by that same order. Each widget carries its numeric id as both
 * a property and an object name, which controlById and controlId read back.
 */
#include "dialogtemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <set>

namespace platform {

namespace {

// Qt dynamic property name under which each created widget stores its template id.
const char* const idProperty = "dialogControlId";

struct Named {
    const char* name;
    std::uint32_t value;
};

// Style names a control's "style" list may use, each mapped to its flag bit; matching is exact,
// case included.
constexpr Named controlStyles[] = {
    {"right", DCS_RIGHT},
    {"center", DCS_CENTER},
    {"group", DCS_GROUP},
    {"tabstop", DCS_TABSTOP},
    {"dropdownlist", DCS_DROPDOWNLIST},
    {"vscroll", DCS_VSCROLL},
    {"autocheckbox", DCS_AUTOCHECKBOX},
    {"sort", DCS_SORT},
    {"default", DCS_DEFAULT},
    {"disabled", DCS_DISABLED},
};

// The three names a dialog's own "style" list may use.
constexpr Named dialogStyles[] = {{"child", DS_CHILD}, {"setfont", DS_SETFONT}, {"caption", DS_CAPTION}};

struct KindName {
    const char* name;
    DialogControlKind kind;
};

// A control's "kind" must be one of these six names.
constexpr KindName kinds[] = {
    {"static", DialogControlKind::Static},     {"combobox", DialogControlKind::ComboBox},
    {"checkbox", DialogControlKind::CheckBox}, {"pushbutton", DialogControlKind::PushButton},
    {"edit", DialogControlKind::Edit},         {"groupbox", DialogControlKind::GroupBox},
};

// Collects the first problem found while reading a template.
class Reader {
public:
    bool failed() const { return !error.isEmpty(); }
    void fail(const QString& what)
    {
        if (error.isEmpty()) error = what;
    }

    // Returns fallback only when the key is absent; a present value must be a whole JSON number
    // within [low, high], otherwise the error is recorded and 0 returned. E.g. 3.5, "3" or 70000
    // for a 0 to 65535 range all fail.
    int integer(const QJsonObject& object, const char* key, int low, int high, const QString& where,
                std::optional<int> fallback = std::nullopt)
    {
        const QJsonValue v = object.value(QLatin1String(key));
        if (v.isUndefined() && fallback) return *fallback;
        // NaN as the default makes a non-number fail every range comparison; the isDouble test
        // catches it as well.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || d < low || d > high) {
            fail(QStringLiteral("%1: \"%2\" must be a whole number from %3 to %4")
                     .arg(where, QLatin1String(key))
                     .arg(low)
                     .arg(high));
            return 0;
        }
        return static_cast<int>(d);
    }

    QString text(const QJsonObject& object, const char* key, const QString& where)
    {
        const QJsonValue v = object.value(QLatin1String(key));
        // A missing text is empty and not an error; a value of another type records an error.
        if (v.isUndefined()) return {};
        if (!v.isString()) fail(QStringLiteral("%1: \"%2\" must be a text").arg(where, QLatin1String(key)));
        return v.toString();
    }

    template <std::size_t N>
    std::uint32_t flags(const QJsonObject& object, const Named (&table)[N], const QString& where)
    {
        // Every name must be known; a non-string entry reads as an empty name and is reported as
        // unknown.
        const QJsonValue v = object.value(QLatin1String("style"));
        if (v.isUndefined()) return 0;
        if (!v.isArray()) {
            fail(where + QStringLiteral(": \"style\" must be a list of names"));
            return 0;
        }
        std::uint32_t result = 0;
        for (const QJsonValue& item : v.toArray()) {
            const QString name = item.toString();
            bool known = false;
            for (const Named& n : table) {
                if (name == QLatin1String(n.name)) {
                    result |= n.value;
                    known = true;
                }
            }
            if (!known) fail(QStringLiteral("%1: unknown style \"%2\"").arg(where, name));
        }
        return result;
    }

    QString error;
};

constexpr int maxUnits = 32767; // dialog units are 16-bit in the template format's origin

std::optional<DialogControlTemplate> readControl(Reader& r, const QJsonValue& value, int index)
{
    const QString where = QStringLiteral("control %1").arg(index);
    if (!value.isObject()) {
        r.fail(where + QStringLiteral(": not an object"));
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    DialogControlTemplate c;
    // A missing or non-string kind reads as empty and is reported as unknown.
    const QString kind = o.value(QLatin1String("kind")).toString();
    bool knownKind = false;
    for (const KindName& k : kinds) {
        if (kind == QLatin1String(k.name)) {
            c.kind = k.kind;
            knownKind = true;
        }
    }
    if (!knownKind) r.fail(QStringLiteral("%1: unknown kind \"%2\"").arg(where, kind));
    // Only labels and group boxes may leave out "id", which then becomes -1; every other kind
    // needs an id from -1 to 65535.
    const bool mayOmitId = c.kind == DialogControlKind::Static || c.kind == DialogControlKind::GroupBox;
    c.id = r.integer(o, "id", -1, 65535, where, mayOmitId ? std::optional<int>(-1) : std::nullopt);
    c.text = r.text(o, "text", where);
    const int x = r.integer(o, "x", -maxUnits, maxUnits, where);
    const int y = r.integer(o, "y", -maxUnits, maxUnits, where);
    // Width and height may be zero but not negative; position may be negative.
    const int w = r.integer(o, "w", 0, maxUnits, where);
    const int h = r.integer(o, "h", 0, maxUnits, where);
    c.rect = QRect(x, y, w, h);
    c.style = r.flags(o, controlStyles, where);
    // Any error recorded so far, even one from the dialog's own fields, ends the control list
    // here.
    if (r.failed()) return std::nullopt;
    return c;
}

// MulDiv: a * b / c rounded to the nearest whole number, halves away from zero.
int scaleRounded(int a, int b, int c)
{
    // Widening to 64 bits keeps a*b from overflowing; e.g. scaleRounded(5, 6, 4) is (30+2)/4 = 8
    // and scaleRounded(-5, 6, 4) is -8.
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

// A static text's "&x" marks an access key only when the label has a buddy
// to give focus to; otherwise the text is shown without the marks.
QString withoutAccessMarks(const QString& text)
{
    // Each '&' is dropped and the character after it kept, so "&&" becomes one '&' and "Save &As"
    // becomes "Save As"; a trailing '&' stays.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

bool isFocusable(DialogControlKind kind)
{
    // Labels and group boxes never take focus and are left out of the tab order.
    return kind != DialogControlKind::Static && kind != DialogControlKind::GroupBox;
}

QWidget* createControl(QWidget* dialog, const DialogControlTemplate& c, const QRect& pixels)
{
    QWidget* w = nullptr;
    switch (c.kind) {
    case DialogControlKind::Static: {
        auto* label = new QLabel(dialog);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // Right wins when both right and center are set; text always sits at the top.
        const Qt::Alignment horizontal = (c.style & DCS_RIGHT) ? Qt::AlignRight
            : (c.style & DCS_CENTER)                           ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        label->setText(withoutAccessMarks(c.text)); // the access key returns with a buddy
        w = label;
        break;
    }
    case DialogControlKind::ComboBox: {
        auto* combo = new QComboBox(dialog);
        // Only a "dropdownlist" combo is read-only; others accept typing, but typed text is never
        // added to the list.
        combo->setEditable(!(c.style & DCS_DROPDOWNLIST));
        combo->setInsertPolicy(QComboBox::NoInsert);
        w = combo;
        break;
    }
    case DialogControlKind::CheckBox: w = new QCheckBox(c.text, dialog); break;
    case DialogControlKind::PushButton: {
        auto* button = new QPushButton(c.text, dialog);
        // With autoDefault off, only the button marked "default" is the default, not whichever
        // button has focus.
        button->setAutoDefault(false);
        button->setDefault(c.style & DCS_DEFAULT);
        w = button;
        break;
    }
    case DialogControlKind::Edit: w = new QLineEdit(c.text, dialog); break;
    case DialogControlKind::GroupBox: w = new QGroupBox(c.text, dialog); break;
    }
    // Name and property both carry the id; controlById finds candidates by name and confirms them
    // by property.
    w->setObjectName(QStringLiteral("id%1").arg(c.id));
    w->setProperty(idProperty, c.id);
    w->setEnabled(!(c.style & DCS_DISABLED));
    // Controls with "tabstop" take focus by Tab and by click, other focusable ones only by click.
    if (isFocusable(c.kind)) w->setFocusPolicy((c.style & DCS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    else w->setFocusPolicy(Qt::NoFocus);

    QRect place = pixels;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The template's height includes the dropped-down list: the closed box
        // takes its natural height and the rest decides how many entries show.
        const int closed = combo->sizeHint().height();
        // A row counts as font height plus 2; e.g. a 120-pixel template height, a 24-pixel closed
        // box and a 14-pixel font show (120-24)/16 = 6 entries, never fewer than 1.
        const int row = QFontMetrics(combo->font()).height() + 2;
        combo->setMaxVisibleItems(std::max(1, (pixels.height() - closed) / std::max(1, row)));
        place.setHeight(closed);
    }
    w->setGeometry(place);
    return w;
}

} // namespace

std::optional<DialogTemplate> parseDialogTemplate(const QByteArray& json, QString* error)
{
    Reader r;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    DialogTemplate t;
    // Bad JSON, a wrong top level or a bad field all end at the same check below, with only the
    // first error reported.
    if (parseError.error != QJsonParseError::NoError) {
        r.fail(QStringLiteral("not a dialog template: %1 at offset %2")
                   .arg(parseError.errorString())
                   .arg(parseError.offset));
    } else if (!doc.isObject()) {
        r.fail(QStringLiteral("not a dialog template: the top level must be an object"));
    } else {
        const QJsonObject root = doc.object();
        const QString where = QStringLiteral("dialog");
        // The font is optional; when present its name is required and its size must be 1 to 72
        // points.
        if (root.contains(QLatin1String("font"))) {
            const QJsonObject font = root.value(QLatin1String("font")).toObject();
            t.fontName = r.text(font, "name", QStringLiteral("font"));
            t.pointSize = r.integer(font, "size", 1, 72, QStringLiteral("font"));
            if (t.fontName.isEmpty()) r.fail(QStringLiteral("font: \"name\" is missing"));
        }
        t.size = QSize(r.integer(root, "width", 0, maxUnits, where), r.integer(root, "height", 0, maxUnits, where));
        t.style = r.flags(root, dialogStyles, where);
        t.caption = r.text(root, "caption", where);
        const QJsonValue controls = root.value(QLatin1String("controls"));
        // A missing or non-list "controls" is an error; toArray then gives an empty list, so the
        // loop does nothing.
        if (!controls.isArray()) r.fail(QStringLiteral("dialog: \"controls\" must be a list"));
        std::set<int> ids;
        int index = 0;
        for (const QJsonValue& v : controls.toArray()) {
            auto c = readControl(r, v, index++);
            if (!c) break;
            // Id -1 may repeat; any other id must be unique, and the error names the control by
            // its position in the list.
            if (c->id != -1 && !ids.insert(c->id).second) {
                r.fail(QStringLiteral("control %1: id %2 is used twice").arg(index - 1).arg(c->id));
                break;
            }
            t.controls.push_back(std::move(*c));
        }
    }
    if (r.failed()) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    // On success a non-null error is cleared, so callers can test it alone.
    if (error) error->clear();
    return t;
}

QFont dialogFont(const QString& name, int pointSize)
{
    // That one name, in any case, is replaced by another family; other names are used as given,
    // with a sans-serif hint for substitution.
    const bool standIn = name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0;
    QFont font(standIn ? QStringLiteral("Liberation Sans") : name, pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QSize dialogBaseUnits(const QString& fontName, int pointSize)
{
    // For that font at 8 points the base units are fixed at 6 by 13 instead of being measured.
    if (fontName.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 && pointSize == 8)
        return QSize(6, 13);
    const QFontMetrics metrics(dialogFont(fontName, pointSize));
    // The average width over the 52 letters, rounded, as dialog units have
    // always been measured.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters/26 is twice the average letter width, so adding 1 and halving rounds it; e.g. 312
    // pixels across the 52 letters gives (12+1)/2 = 6. Neither unit goes below 1.
    return QSize(std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height()));
}

QRect dialogUnitsToPixels(const QRect& dialogUnits, QSize baseUnits)
{
    // Horizontal dialog units are quarters of the base width and vertical ones eighths of the base
    // height; e.g. with base 6 by 13, a 50 by 14 rect becomes 75 by 23 pixels.
    return QRect(scaleRounded(dialogUnits.x(), baseUnits.width(), 4),
                 scaleRounded(dialogUnits.y(), baseUnits.height(), 8),
                 scaleRounded(dialogUnits.width(), baseUnits.width(), 4),
                 scaleRounded(dialogUnits.height(), baseUnits.height(), 8));
}

QWidget* createDialogFromTemplate(QWidget* parent, const QByteArray& json, QString* error)
{
    // A parse failure leaves its message in error and returns null before any widget is made.
    const auto t = parseDialogTemplate(json, error);
    return t ? createDialogFromTemplate(parent, *t) : nullptr;
}

QWidget* createDialogFromTemplate(QWidget* parent, const DialogTemplate& t)
{
    const QSize base = dialogBaseUnits(t.fontName, t.pointSize);
    // The dialog is a plain widget, top-level only when parent is null; its base units are also
    // stored on it as a property.
    auto* dialog = new QWidget(parent);
    dialog->setFont(dialogFont(t.fontName, t.pointSize));
    dialog->setProperty("dialogBaseUnits", base);
    dialog->resize(dialogUnitsToPixels(QRect(QPoint(0, 0), t.size), base).size());
    // The caption shows only with the caption style.
    if (t.style & DS_CAPTION) dialog->setWindowTitle(t.caption);

    std::vector<QWidget*> widgets;
    widgets.reserve(t.controls.size());
    // widgets lines up index for index with t.controls; the loop below relies on that.
    for (const DialogControlTemplate& c : t.controls)
        widgets.push_back(createControl(dialog, c, dialogUnitsToPixels(c.rect, base)));

    // Tab order follows template order among focusable controls, whether or not they have
    // "tabstop".
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const DialogControlTemplate& c = t.controls[i];
        if (isFocusable(c.kind)) {
            if (previous) QWidget::setTabOrder(previous, widgets[i]);
            previous = widgets[i];
        } else if (c.kind == DialogControlKind::Static && c.text.contains(QLatin1Char('&'))) {
            // The access key of a label moves the focus to the control after it.
            for (std::size_t j = i + 1; j < t.controls.size(); ++j) {
                if (isFocusable(t.controls[j].kind)) {
                    // The label lost its marks at creation; it gets the original text back only
                    // here, once its buddy is found as the next focusable control in the list.
                    // Without one it keeps the stripped text.
                    auto* label = static_cast<QLabel*>(widgets[i]);
                    label->setText(c.text);
                    label->setBuddy(widgets[j]);
                    break;
                }
            }
        }
    }
    return dialog;
}

QWidget* controlById(QWidget* dialog, int id)
{
    // -1 marks controls without an id, so it never finds a widget.
    if (!dialog || id == -1) return nullptr;
    for (QWidget* w : dialog->findChildren<QWidget*>(QStringLiteral("id%1").arg(id))) {
        if (controlId(w) == id) return w;
    }
    return nullptr;
}

int controlId(const QWidget* control)
{
    if (!control) return -1;
    bool ok = false;
    // Widgets not made from a template have no such property and give -1.
    const int id = control->property(idProperty).toInt(&ok);
    return ok ? id : -1;
}

} // namespace platform
