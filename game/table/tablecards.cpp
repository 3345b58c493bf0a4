#include "tablecards.h"

#include "tablelog.h"

#include "platform/hosting/classlookup.h"
#include "platform/hosting/classobjecthold.h"
#include "platform/hosting/controlwidget.h"

#include <QFile>

namespace vorbix {

namespace {

const QString cardBytesResource = QStringLiteral(":/vorbix/data/101");

} // namespace

void loadCardLibrary()
{
    platform::CLSID clsid;
    if (platform::succeeded(platform::classIdFromString(cardClassId, &clsid))) platform::loadClassLibrary(clsid);
}

void TableCards::create(QWidget* parent, const std::array<QWidget*, 9>& places)
{
    QFile file(cardBytesResource);
    QByteArray stored;
    if (file.open(QIODevice::ReadOnly)) stored = file.readAll();
    else qCWarning(lcTable) << "the table cards' stored data is missing";

    // The eight cards are of one class, looked up once for all of them.
    const platform::ClassObjectHold cardClass(cardClassId);
    for (std::size_t index = 1; index <= 8; ++index) {
        QWidget* place = places[index];
        auto* card = new platform::ControlWidget(parent);
        card->setObjectName(QStringLiteral("Card"));
        card->setIndex(static_cast<int>(index));
        card->setGeometry(place->geometry());
        card->stackUnder(place);
        // A table card takes clicks the game does nothing with: the Tab key
        // passes it by.
        card->setTabStop(false);
        if (!card->setControl(cardClassId, stored))
            qCWarning(lcTable) << "table card" << index << "could not be created:" << card->lastError().description;
        // The control takes its stored size at the screen's resolution; the
        // table's place for it is laid out at the table's scale.
        card->setGeometry(place->geometry());
        delete place;
        cards_[index] = card;
    }
}

platform::ControlWidget* TableCards::find(int number) const
{
    return number >= 1 && number <= 8 ? cards_[static_cast<std::size_t>(number)] : nullptr;
}

int TableCards::value(int index) const
{
    return at(index)->property("Value").toInt();
}

int TableCards::suit(int index) const
{
    return at(index)->property("Suit").toInt();
}

void TableCards::showFace(int index, int suit, int value)
{
    at(index)->setProperty("Suit", suit);
    at(index)->setProperty("Value", value);
    at(index)->setProperty("Visible", true);
}

void TableCards::showBack(int index)
{
    at(index)->setProperty("Value", 0);
    at(index)->setProperty("Visible", true);
}

void TableCards::setAllVisible(bool visible)
{
    for (int index = 1; index <= 8; ++index) at(index)->setProperty("Visible", visible);
}

void TableCards::turnAllFaceDown()
{
    for (int index = 1; index <= 8; ++index) at(index)->setProperty("Value", 0);
}

} // namespace vorbix
