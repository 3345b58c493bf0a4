#pragma once

#include "sidewindow.h"

#include <QString>

#include <array>
#include <cstdint>

class QPushButton;

namespace platform {
class ControlWidget;
}

namespace vorbix {

class PictureBox;
class TableLook;
class TabControl;

// The options window: the player chooses the back of the eight table cards
// out of the card control's fourteen backs, and the table's picture out of
// four. Each choice shows on the table at once, while the window is still
// open; OK only closes the window. Nothing is kept between openings.
//
// The fourteen cards are card controls created by class id through the
// platform's control hosting and restored from the window's stored data.
//
// Without a mouse: the backs and the pictures are Tab stops, in reading
// order, and Space or Enter on one does what a click does; Ctrl+Tab and
// Ctrl+Shift+Tab switch the tabs; Space or Enter presses the focused OK.
class FormOptions : public SideWindow {
    Q_OBJECT

public:
    static constexpr int cardCount = 14;
    static constexpr int pictureCount = 4;
    // Indices of Picture1 and of the table pictures they hold.
    enum Background : std::int16_t { Cloth = 0, Marble = 1, Wood = 2, Brick = 3 };

    // Loads the window; its load handler runs before this returns.
    explicit FormOptions(TableLook& table, QWidget* parent = nullptr);
    ~FormOptions() override;

    TabControl* SSTab1() const { return ssTab1_; }
    platform::ControlWidget* QvCardDeck1(int index) const;
    PictureBox* Picture1(int index) const;
    QPushButton* Command1() const { return command1_; }

    // The stored data of card QvCardDeck1(index), as the window keeps it.
    static QByteArray storedCard(int index);
    // The table picture Picture1(index) holds (index as Background), with
    // its art for denser screens.
    static DensePicture tablePicture(int index);

public slots:
    void Form_Load();
    void QvCardDeck1_Click(std::int16_t Index);
    void QvCardDeck1_KeyPress(std::int16_t Index, std::int16_t& KeyAscii);
    void Picture1_Click(std::int16_t Index);
    void Command1_Click();

private:
    void setRuleTextColor(const QColor& color);

    TableLook& table_;
    TabControl* ssTab1_ = nullptr;
    std::array<platform::ControlWidget*, cardCount> qvCardDeck1_{};
    std::array<PictureBox*, pictureCount> picture1_{};
    QPushButton* command1_ = nullptr;
};

} // namespace vorbix
