#pragma once

#include "sidewindow.h"

#include <QImage>

class QLabel;
class QPushButton;

namespace vorbix {

class PictureBox;
class TableLook;

// The about window: the maker's picture and a short panel naming the maker,
// dressed in the table's look of the moment it opens (its background picture
// and the colour of its rule texts). OK, the default button, closes it.
class FormAbout : public SideWindow {
    Q_OBJECT

public:
    // The window's own background colour, under the table's picture.
    static constexpr QRgb storedBackColor = 0xFF008080;

    // Loads the window; its load handler runs before this returns.
    explicit FormAbout(TableLook& table, QWidget* parent = nullptr);
    ~FormAbout() override;

    PictureBox* Picture2() const { return picture2_; }
    PictureBox* Picture3() const { return picture3_; }
    QPushButton* Command1() const { return command1_; }
    QLabel* Label2() const { return label2_; }

    // The background picture, drawn unscaled from the top-left corner over
    // the background colour (at the layout scale, from its art for the screen).
    DensePicture picture() const { return picture_; }

public slots:
    void Form_Load();
    void Command1_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TableLook& table_;
    DensePicture picture_;
    PictureBox* picture2_ = nullptr;
    PictureBox* picture3_ = nullptr;
    QPushButton* command1_ = nullptr;
    QLabel* label2_ = nullptr;
};

} // namespace vorbix
