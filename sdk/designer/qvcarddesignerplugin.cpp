#include "qvcarddesignerplugin.h"

#include <qvcardhost/qvcarddeck.h>

#include <QIcon>
#include <QPainter>
#include <QPixmap>

QvCardDesignerPlugin::QvCardDesignerPlugin(QObject* parent) : QObject(parent) {}

QString QvCardDesignerPlugin::name() const
{
    return QStringLiteral("QvCardDeck");
}

QString QvCardDesignerPlugin::group() const
{
    return QStringLiteral("QvCardDeck");
}

QString QvCardDesignerPlugin::toolTip() const
{
    return QStringLiteral("QvCardDeck card");
}

QString QvCardDesignerPlugin::whatsThis() const
{
    return QStringLiteral("One playing card: a face given by Suit and Value, or one of the card backs.");
}

QString QvCardDesignerPlugin::includeFile() const
{
    return QStringLiteral("qvcardhost/qvcarddeck.h");
}

QIcon QvCardDesignerPlugin::icon() const
{
    // A small card outline: the widget box shows it beside the name.
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(4.5, 1.5, 13, 19), 2, 2);
    painter.setPen(Qt::red);
    painter.drawText(QRectF(4.5, 1.5, 13, 19), Qt::AlignCenter, QStringLiteral("\u2665"));
    return QIcon(pixmap);
}

bool QvCardDesignerPlugin::isContainer() const
{
    return false;
}

QWidget* QvCardDesignerPlugin::createWidget(QWidget* parent)
{
    auto* card = new QvCardDeck(parent);
    // Only Designer initialises the plugin; QUiLoader creates run-time cards.
    if (initialized_) card->setUserMode(false);
    return card;
}

bool QvCardDesignerPlugin::isInitialized() const
{
    return initialized_;
}

void QvCardDesignerPlugin::initialize(QDesignerFormEditorInterface*)
{
    initialized_ = true;
}

QString QvCardDesignerPlugin::domXml() const
{
    return QStringLiteral(R"(<ui language="c++" displayname="QvCardDeck card">
 <widget class="QvCardDeck" name="card">
  <property name="geometry"><rect><x>0</x><y>0</y><width>71</width><height>95</height></rect></property>
 </widget>
</ui>
)");
}
