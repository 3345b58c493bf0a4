#pragma once

#include "densepicture.h"

#include <QFrame>
#include <QImage>

namespace vorbix {

// A picture box: a standard single (sunken) border around a picture drawn
// unscaled from the inner top-left corner and cut off at the border (at the
// layout scale, from the picture's art for the screen). A press
// and release of the left button over the box is a click. A box given a
// focus policy takes the keyboard focus, shows it with the platform's focus
// mark inside its border, and is clicked by Space and Enter too.
class PictureBox : public QFrame {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    DensePicture picture() const { return picture_; }
    void setPicture(const DensePicture& picture);

    // The control-array index, or -1 for a box in no array.
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    DensePicture picture_;
    int index_ = -1;
    bool pressed_ = false;
};

} // namespace vorbix
