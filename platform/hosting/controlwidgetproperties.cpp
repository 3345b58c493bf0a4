// ControlWidget's properties and methods by name and by dispatch id: the
// control's, reached through its dispatch interface, and the host's
// extended properties, which the widget answers itself.

#include "controlwidget.h"

#include "hostedcontrol.h"

#include "platform/graphics/bitmap.h"

#include <QMetaProperty>

namespace platform {

// Compares case-insensitively, so "left", "LEFT" and "Left" all count; the six names are the same
// ones the widget answers itself as Qt properties.
bool ControlWidget::isExtendedProperty(const QString& name)
{
    for (const char* extended : {"Visible", "Left", "Top", "Width", "Height", "Index"}) {
        if (name.compare(QLatin1String(extended), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool ControlWidget::readExtended(const QString& name, QVariant* value) const
{
    auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    // Visible asks isVisibleTo(parentWidget()), so a widget inside a hidden parent still reads
    // true as long as it was not hidden itself. Any other name returns false, so the caller falls
    // through to Qt's properties and the control.
    if (is("Visible")) *value = parentWidget() ? isVisibleTo(parentWidget()) : isVisible();
    else if (is("Left")) *value = x();
    else if (is("Top")) *value = y();
    else if (is("Width")) *value = width();
    else if (is("Height")) *value = height();
    else if (is("Index")) *value = index_;
    else return false;
    return true;
}

bool ControlWidget::writeExtended(const QString& name, const QVariant& value)
{
    auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Visible")) {
        // Visible only checks that the value can convert to bool, so a string or a number is taken
        // as well.
        if (!value.canConvert<bool>()) {
            fail(DISP_E_TYPEMISMATCH, QStringLiteral("Visible takes a boolean"));
            return false;
        }
        setVisible(value.toBool());
        return true;
    }
    // The other names need a number: "12" converts, "abc" fails with a type mismatch. The message
    // uses the name as the caller spelled it.
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok) {
        fail(DISP_E_TYPEMISMATCH, QStringLiteral("%1 takes a number").arg(name));
        return false;
    }
    if (is("Left")) {
        move(number, y());
    } else if (is("Top")) {
        move(x(), number);
    } else if (is("Width") || is("Height")) {
        // The other side keeps its current size. A negative number is refused; a size with a zero
        // side skips the Bitmap::sizeAllowed check, so Width 0 shrinks the widget to 0 by its
        // height. syncControlRect then makes the control follow the new size.
        const QSize wanted = is("Width") ? QSize(number, height()) : QSize(width(), number);
        if (number < 0 || (!wanted.isEmpty() && !Bitmap::sizeAllowed(wanted))) {
            fail(CTL_E_INVALIDPROPERTYVALUE, QStringLiteral("Invalid property value"));
            return false;
        }
        resize(wanted);
        syncControlRect();
    } else {
        // Only Index is left at this point, and it goes through setIndex.
        setIndex(number);
    }
    return true;
}

QVariant ControlWidget::property(const char* name) const
{
    return property(QString::fromUtf8(name));
}

QVariant ControlWidget::property(const QString& name) const
{
    clearError();
    QVariant value;
    // The order is extended, then a Qt property (which reaches qt_metacall and the class's
    // members), then the dispatch interface by name.
    if (readExtended(name, &value)) return value;
    const QByteArray qtName = name.toUtf8();
    if (metaObject()->indexOfProperty(qtName.constData()) >= 0) return QObject::property(qtName.constData());
    return readProperty(name, DISPID_UNKNOWN);
}

bool ControlWidget::setProperty(const char* name, const QVariant& value)
{
    return setProperty(QString::fromUtf8(name), value);
}

bool ControlWidget::setProperty(const QString& name, const QVariant& value)
{
    clearError();
    // Extended names are written directly, so QObject::setProperty's conversion never turns a
    // refused value into a silent success.
    if (isExtendedProperty(name)) return writeExtended(name, value);
    const QByteArray qtName = name.toUtf8();
    const int index = metaObject()->indexOfProperty(qtName.constData());
    if (index < 0) return writeProperty(name, DISPID_UNKNOWN, value);
    if (!metaObject()->property(index).isWritable()) {
        // A control's read-only property (hWnd) says so in the control's own words.
        if (control_ && control_->typeInfo().property(name)) return writeProperty(name, DISPID_UNKNOWN, value);
        fail(DISP_E_MEMBERNOTFOUND, QStringLiteral("the property %1 cannot be set").arg(name));
        return false;
    }
    const bool written = QObject::setProperty(qtName.constData(), value);
    // A write through qt_metacall that the control refused has already set lastError_. Checking it
    // before `written` keeps the control's error rather than a generic type mismatch.
    if (lastError_.isError()) return false;
    // Qt returned false without setting any error, which happens when it cannot convert the value
    // to the property's type.
    if (!written) {
        fail(
            DISP_E_TYPEMISMATCH,
            QStringLiteral("the property %1 cannot take a %2").arg(name, QString::fromLatin1(value.metaType().name())));
        return false;
    }
    return true;
}

QVariant ControlWidget::dynamicCall(const QString& name, const QVariantList& arguments)
{
    return call(name, DISPID_UNKNOWN, arguments);
}

QVariant ControlWidget::propertyById(DISPID id) const
{
    return readProperty(QString(), id);
}

bool ControlWidget::setPropertyById(DISPID id, const QVariant& value)
{
    return writeProperty(QString(), id, value);
}

QVariant ControlWidget::callById(DISPID id, const QVariantList& arguments)
{
    return call(QString(), id, arguments);
}

// The three calls reach the control by name when `name` is given, else by `id`.
QVariant ControlWidget::readProperty(const QString& name, DISPID id) const
{
    clearError();
    if (!control_) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    ControlError error;
    // On failure, report() sets lastError() and emits exception(); whatever value the control
    // returned is still passed back.
    QVariant value = control_->read(name, id, &error);
    if (error.isError()) report(error);
    return value;
}

bool ControlWidget::writeProperty(const QString& name, DISPID id, const QVariant& value)
{
    clearError();
    if (!control_) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return false;
    }
    ControlError error;
    // `error` is only reported when write returns false.
    if (control_->write(name, id, value, &error)) return true;
    report(error);
    return false;
}

QVariant ControlWidget::call(const QString& name, DISPID id, const QVariantList& arguments)
{
    clearError();
    if (!control_) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    ControlError error;
    QVariant result = control_->call(name, id, arguments, &error);
    if (error.isError()) report(error);
    return result;
}

} // namespace platform
