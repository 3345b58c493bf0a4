#include "qvcardwidget.h"

const char* const QvCardWidget::classId = "{42674AEA-87BE-101C-ABBC-00AA00A25549}";

QvCardWidget::QvCardWidget(QWidget* parent) : ControlWidget(parent)
{
    connect(this, &ControlWidget::controlEvent, this, [this](const QString& name, platform::ControlEventArgs&) {
        if (name == QLatin1String("Click"))
            emit Click();
        else if (name == QLatin1String("Change"))
            emit Change();
    });
    setControl(QString::fromLatin1(classId));
}

int QvCardWidget::read(const char* name, int fallback) const
{
    bool ok = false;
    const int v = ControlWidget::property(name).toInt(&ok);
    return ok ? v : fallback;
}

QvCardWidget::enumValue QvCardWidget::value() const
{
    return enumValue(read("Value", _CardBack));
}

void QvCardWidget::setValue(enumValue value)
{
    ControlWidget::setProperty("Value", int(value));
}

QvCardWidget::enumSuit QvCardWidget::suit() const
{
    return enumSuit(read("Suit", _Clubs));
}

void QvCardWidget::setSuit(enumSuit suit)
{
    ControlWidget::setProperty("Suit", int(suit));
}

QvCardWidget::enumCardBack QvCardWidget::cardBack() const
{
    return enumCardBack(read("CardBack", _RedChecks));
}

void QvCardWidget::setCardBack(enumCardBack back)
{
    ControlWidget::setProperty("CardBack", int(back));
}

bool QvCardWidget::autosize() const
{
    return ControlWidget::property("Autosize").toBool();
}

void QvCardWidget::setAutosize(bool autosize)
{
    ControlWidget::setProperty("Autosize", autosize);
}

QvCardWidget::MousePointerConstants QvCardWidget::mousePointer() const
{
    return MousePointerConstants(read("MousePointer", qvDefault));
}

void QvCardWidget::setMousePointer(MousePointerConstants pointer)
{
    ControlWidget::setProperty("MousePointer", int(pointer));
}
