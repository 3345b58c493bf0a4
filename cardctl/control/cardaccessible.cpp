#include "cardaccessible.h"

#include "cardcomposer.h"
#include "cardmodel.h"
#include "cardsctrl.h"

#include "cardctl/server/qvcardslog.h"

#include "platform/automation/dispatch.h"
#include "platform/module/modulestate.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <vector>

using namespace platform;

namespace qvcards {

QString cardShownName(std::int16_t suit, std::int16_t value, std::int16_t cardBack, bool customBackShown)
{
    const auto word = [](std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); };
    if (value == cardmodel::_CardBack) {
        if (customBackShown) return QStringLiteral("Custom card back");
        // The custom slot without a picture, and any unknown back, show the
        // sheet's plain blue back.
        if (!cardmodel::isValidCardBack(cardBack) || cardBack == cardmodel::_Custom)
            return QStringLiteral("Card back, Plain blue");
        return QStringLiteral("Card back, ") + word(cardmodel::cardBackMembers[cardBack].helpString);
    }
    if (!cardmodel::isValidValue(value) || !cardmodel::isValidSuit(suit)) return QStringLiteral("Joker");
    return word(cardmodel::valueMembers[value].helpString) + QStringLiteral(" of ")
        + word(cardmodel::suitMembers[suit].helpString);
}

namespace {

// The live cards of this copy of the library. Another copy in the same
// process (a test that links the control's code and loads the library too)
// keeps its own list and its own factory, each answering for its own cards.
std::vector<CardAccessibility*>& liveCards()
{
    static std::vector<CardAccessibility*> cards;
    return cards;
}

// The interface a reader sees for a card control's window. It finds its card
// anew on every call: a window can outlive its control for a moment (a
// window going away inside one of its own events), and then it answers as a
// plain widget.
class CardAccessible final : public QAccessibleWidget {
public:
    explicit CardAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Graphic) {}

    QAccessible::Role role() const override
    {
        const CardAccessibility* card = this->card();
        return card && card->raisesClick() ? QAccessible::Button : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        const CardAccessibility* card = this->card();
        if (card && t == QAccessible::Name) return card->shownName();
        if (t == QAccessible::Description) {
            // The place the host gave the card, unless it described the
            // control's own window.
            if (!widget()->accessibleDescription().isEmpty()) return widget()->accessibleDescription();
            if (const QWidget* host = widget()->parentWidget()) return host->accessibleName();
            return {};
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (role() == QAccessible::Button) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (CardAccessibility* card = this->card(); card && card->raisesClick()) card->press();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction()) return {};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    CardAccessibility* card() const { return CardAccessibility::forWindow(object()); }
};

QAccessibleInterface* cardAccessibleFactory(const QString& /*className*/, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    if (!CardAccessibility::forWindow(object)) return nullptr;
    return new CardAccessible(static_cast<QWidget*>(object));
}

} // namespace

CardAccessibility::CardAccessibility(CQvCardsCtrl& card) : card_(card)
{
    // The factory is installed while this library has cards, so it is gone
    // before the library can be unloaded.
    auto& cards = liveCards();
    if (cards.empty()) QAccessible::installFactory(cardAccessibleFactory);
    cards.push_back(this);
}

CardAccessibility::~CardAccessibility()
{
    auto& cards = liveCards();
    cards.erase(std::remove(cards.begin(), cards.end(), this), cards.end());
    if (cards.empty()) QAccessible::removeFactory(cardAccessibleFactory);
}

CardAccessibility* CardAccessibility::forWindow(const void* window)
{
    if (!window) return nullptr;
    for (CardAccessibility* card : liveCards())
        if (card->card_.GetControlWindow() == window) return card;
    return nullptr;
}

QString CardAccessibility::shownName() const
{
    CQvCardsCtrl& card = card_;
    cardcompose::CardImages images;
    if (IPicture* custom = card.m_customBack.picture()) images.customBack = custom->BitmapHandle();
    const cardcompose::CardChoice choice{card.m_cardSuit, card.m_cardValue, card.m_cardBack};
    return cardShownName(choice.suit, choice.value, choice.cardBack, cardcompose::showsCustomBack(choice, images));
}

bool CardAccessibility::raisesClick() const
{
    const QWidget* window = card_.GetControlWindow();
    return window && window->isEnabled() && !card_.EventsFrozen();
}

void CardAccessibility::shownChanged()
{
    QWidget* window = card_.GetControlWindow();
    if (!window) return;
    QAccessibleEvent event(window, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void CardAccessibility::press()
{
    // As for input reaching the window: the control's module is current, and
    // the control lives until the sinks are done with the event.
    ComPtr<IUnknown> keepAlive(card_.controllingUnknown());
    ModuleStateScope scope(card_.moduleState());
    try {
        card_.FireEvent(DISPID_CLICK);
    } catch (const std::exception& e) {
        qCWarning(lcQvCards) << "a press from a screen reader failed:" << e.what();
    } catch (...) {
        qCWarning(lcQvCards) << "a press from a screen reader failed";
    }
}

} // namespace qvcards
