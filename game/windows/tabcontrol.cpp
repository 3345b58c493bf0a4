#include "tabcontrol.h"

#include "tabstripaccessible.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>

namespace vorbix {

namespace {

// Every tab is the same size: a fraction of the tab control's width, and a
// fixed height.
class FixedTabBar : public QTabBar {
public:
    FixedTabBar(int tabsPerRow, int tabHeight, QWidget* control)
        : QTabBar(control), control_(control), tabsPerRow_(tabsPerRow), tabHeight_(tabHeight)
    {
        setExpanding(false);
        setElideMode(Qt::ElideRight);
        setUsesScrollButtons(false);
        setDrawBase(false);
    }

protected:
    QSize tabSizeHint(int) const override { return QSize(control_->width() / tabsPerRow_, tabHeight_); }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

private:
    QWidget* control_;
    int tabsPerRow_;
    int tabHeight_;
};

} // namespace

TabControl::TabControl(int tabsPerRow, int tabHeight, QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new FixedTabBar(tabsPerRow, tabHeight, this));
    setTabPosition(QTabWidget::South);
    // The strip is the Tab stop, not the control around it: the control
    // would take the focus for the strip and be announced as a nameless
    // focused object beside it.
    setFocusProxy(nullptr);
    setFocusPolicy(Qt::NoFocus);
    offerTabStripsToReaders();
    // Shortcuts come before the focused control's own key handling.
    const auto shortcut = [this](const QKeySequence& keys, int step) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            if (count() > 0) setCurrentIndex((currentIndex() + step + count()) % count());
        });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
}

QWidget* TabControl::addPage(const QString& caption)
{
    auto* page = new QWidget;
    addTab(page, caption);
    return page;
}

void TabControl::place(QWidget* control, const QRect& rect)
{
    placed_.push_back({control, rect});
    placeControls();
}

void TabControl::resizeEvent(QResizeEvent* event)
{
    QTabWidget::resizeEvent(event);
    tabBar()->updateGeometry();
    placeControls();
}

void TabControl::showEvent(QShowEvent* event)
{
    QTabWidget::showEvent(event);
    placeControls();
}

void TabControl::placeControls()
{
    // The pages fill the inside of the page stack's frame; take that offset
    // off so that positions count from the control's corner.
    QPoint pageOrigin;
    if (const auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pageOrigin = stack->geometry().topLeft() + stack->contentsRect().topLeft();
    for (const Placed& p : placed_) p.control->setGeometry(p.rect.translated(-pageOrigin));
}

} // namespace vorbix
