#pragma once

#include <QRect>
#include <QTabWidget>

#include <vector>

namespace vorbix {

// The tab control of the options window: tab pages over a tab strip along the
// bottom edge, with a fixed number of tabs to a row, so that each tab takes
// that fraction of the control's width whatever its caption, and tabs of a
// fixed height. Controls on a page are laid out, as the form gives them,
// relative to the tab control's own top-left corner rather than the page's.
// Ctrl+Tab and Ctrl+Shift+Tab show the next and the previous tab wherever
// the focus is inside the control, also on a control that takes every key
// it is given (a card). The tab strip is a Tab stop of its own, between the
// controls before the tab control and those on its page; screen readers meet
// it as tabstripaccessible.h says.
class TabControl : public QTabWidget {
    Q_OBJECT

public:
    TabControl(int tabsPerRow, int tabHeight, QWidget* parent = nullptr);

    // Adds a page whose controls are placed with place().
    QWidget* addPage(const QString& caption);
    // Puts `control`, a child of one of the pages, at `rect` in pixels
    // relative to the tab control's top-left corner.
    void place(QWidget* control, const QRect& rect);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeControls();

    struct Placed {
        QWidget* control;
        QRect rect;
    };
    std::vector<Placed> placed_;
};

} // namespace vorbix
