#pragma once

#include "game/windows/densepicture.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>

class QWidget;

namespace vorbix {

// The pictures the table shows from its first frame, decoded from the
// program's resources: the table picture, the title logo and every size of
// the window icon. Decoding touches no widget, so it may run on another
// thread while the window is built.
struct TablePictures {
    QImage table;
    QImage title;
    QList<QImage> icon;
};
TablePictures decodeTablePictures();

// The window icon: the icon file's sizes, and every other size the launcher
// icons come in, each read when it is first asked for, so that what a panel
// or a task switcher shows is drawn at its size rather than reduced.
QIcon windowIcon(const TablePictures& pictures);

// The table picture and the title logo with their art for denser screens
// (the cloth's is the side windows', the logo's the table's own).
DensePicture tablePicture(const TablePictures& pictures);
DensePicture titleLogo(const TablePictures& pictures);

// Paints the table picture unscaled from the top-left corner of the client
// area, under every control (at the layout scale, from its art for the
// screen).
class TablePainter final : public QObject {
public:
    TablePainter(QWidget* surface, DensePicture picture);

    void setPicture(const DensePicture& picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* surface_;
    DensePicture picture_;
};

} // namespace vorbix
