#pragma once

#include "densepicture.h"

#include <QColor>
#include <QImage>

namespace platform {
class ControlWidget;
}

namespace vorbix {

// What the options and about windows change on, and read from, the main
// window's table. The main window implements it; the side windows act through
// it alone, so they can be built and tested without the main window.
class TableLook {
public:
    virtual ~TableLook() = default;

    // The table card Card(number), number 1 to 8; null for any other number.
    virtual platform::ControlWidget* card(int number) = 0;

    // The window's background picture, drawn unscaled from its top-left
    // corner (at the layout scale, from its art for the screen).
    virtual DensePicture backgroundPicture() const = 0;
    virtual void setBackgroundPicture(const DensePicture& picture) = 0;

    // Text colour of the caption "Rules:" (Label1) and of the control array
    // Label2, index 0 to 11; colour of the line under "Rules:" (Line2).
    virtual void setLabel1Color(const QColor& color) = 0;
    virtual void setLabel2Color(int index, const QColor& color) = 0;
    virtual QColor label2Color(int index) const = 0;
    virtual void setLine2Color(const QColor& color) = 0;

    // Gives the main window its default mouse pointer back.
    virtual void setDefaultMousePointer() = 0;

protected:
    TableLook() = default;
    TableLook(const TableLook&) = default;
    TableLook& operator=(const TableLook&) = default;
};

} // namespace vorbix
