/*
 * Presents the tab bar of a TabControl to screen readers as a page tab list, with one page tab
 * child for each tab. The factory answers only for a QTabBar whose parent widget is a TabControl,
 * and offerTabStripsToReaders installs it once. TabStripAccessible creates a PageTabAccessible for
 * an index the first time a reader asks for that child, registers it with Qt and keeps only its
 * id. Each page tab reads its name, position and state from the bar on every call, and pressing it
 * shows that page.
 */
#include "tabstripaccessible.h"

#include "tabcontrol.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>

#include <map>

namespace vorbix {

namespace {

// One page tab of a strip.
class PageTabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // bar_ is a QPointer, so once the bar is destroyed isValid() turns false instead of using a
    // dangling pointer.
    PageTabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; any other interface type gives null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // An index at or past count, as after tabs are removed, makes the tab invalid; child() never
    // creates a negative one.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) return {};
        switch (t) {
        // Mnemonic ampersands are dropped, so "&Background" is read as "Background".
        case QAccessible::Name: return bar_->tabText(index_).remove(QLatin1Char('&'));
        case QAccessible::Description: return bar_->tabToolTip(index_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect tab = bar_->tabRect(index_);
        // tabRect is in the bar's coordinates; the corner is mapped to screen coordinates for the
        // reader.
        return QRect(bar_->mapToGlobal(tab.topLeft()), tab.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool shown = index_ == bar_->currentIndex();
        s.selectable = true;
        s.selected = shown;
        // Tabs count as focusable only while the bar itself can take the focus.
        s.focusable = bar_->focusPolicy() != Qt::NoFocus;
        // Focused only where the keyboard focus is: on the strip, on the tab
        // it shows.
        s.focused = shown && bar_->hasFocus();
        s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        s.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // A disabled or stale tab ignores the press; otherwise the bar shows that page.
        if (action == pressAction() && isValid() && bar_->isTabEnabled(index_)) bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

// The strip: its page tabs as children, made once each and kept in Qt's
// cache of interfaces until the strip's view goes.
class TabStripAccessible final : public QAccessibleWidget {
public:
    explicit TabStripAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

    ~TabStripAccessible() override
    {
        // Each id was registered in child(), so deleting by id removes those interfaces from Qt's
        // cache.
        for (const auto& [index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count()) return nullptr;
        if (const auto found = tabs_.find(index); found != tabs_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* tab = new PageTabAccessible(bar(), index);
        // Registration hands the interface to Qt under an id; later calls for the same index
        // return it through that id.
        tabs_[index] = QAccessible::registerAccessibleInterface(tab);
        return tab;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only tabs already created are searched; one never asked for gives -1.
        for (const auto& [index, id] : tabs_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }

    QAccessibleInterface* focusChild() const override
    {
        // With the focus elsewhere no tab is focused; a current index of -1 makes child() return
        // null.
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        // The strip reads as the page it shows.
        if (t == QAccessible::Name && bar()->currentIndex() >= 0)
            return bar()->tabText(bar()->currentIndex()).remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    // Mutable because child(), a const method, fills it on demand.
    mutable std::map<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* tabStripFactory(const QString&, QObject* object)
{
    auto* bar = qobject_cast<QTabBar*>(object);
    // Tab bars outside a TabControl get null and are left to other factories or Qt's own handling.
    return bar && isTabControlStrip(bar) ? new TabStripAccessible(bar) : nullptr;
}

} // namespace

bool isTabControlStrip(const QTabBar* bar)
{
    return bar && qobject_cast<const TabControl*>(bar->parentWidget()) != nullptr;
}

void offerTabStripsToReaders()
{
    // This library stays loaded for the life of the program.
    static const bool installed = [] {
        // The static makes the install happen once, however many tab controls are built.
        QAccessible::installFactory(tabStripFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vorbix
