#include "formlook.h"

#include "ui_formmain.h"

#include "platform/graphics/layoutscale.h"
#include "platform/graphics/syscolors.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace vorbix {

namespace {

// Arial in the window's design; Liberation Sans has the same metrics. The
// design's points at the layout scale on the screen of `on`.
QFont arial(const QWidget* on, qreal points, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(platform::scaledPoints(points, on->logicalDpiY()));
    font.setBold(bold);
    return font;
}

} // namespace

void layOutForm(Ui::FormMain& ui)
{
    if (platform::layoutScale() == 1.0) return;
    for (QWidget* control : ui.centralwidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setGeometry(platform::scaledRect(control->geometry()));
    const QSize client = platform::scaledRect(QRect(QPoint(0, 0), ui.centralwidget->minimumSize())).size();
    ui.centralwidget->setMinimumSize(client);
    ui.centralwidget->setMaximumSize(client);
}

void setTextColor(QWidget* widget, QColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

void setFillColor(QWidget* widget, QColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void applyFormLook(Ui::FormMain& ui)
{
    QLabel* const label2[12] = {ui.Label2_0, ui.Label2_1, ui.Label2_2, ui.Label2_3, ui.Label2_4,  ui.Label2_5,
                                ui.Label2_6, ui.Label2_7, ui.Label2_8, ui.Label2_9, ui.Label2_10, ui.Label2_11};

    // Fonts and colours; the form holds every position, text and setting, but
    // its fonts take whole point sizes only.
    const QColor white(255, 255, 255);
    ui.Label1->setFont(arial(ui.Label1, 9.75, true));
    setTextColor(ui.Label1, white);
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}) {
        label2[i]->setFont(arial(label2[i], 8.25, i >= 9));
        setTextColor(label2[i], white);
    }
    // The money captions are right-aligned to their boxes; where a font runs
    // wider than the design's, the letters close up a little instead of
    // losing the caption's first letter.
    for (int i : {9, 10, 11}) {
        QFont font = label2[i]->font();
        const int advance = QFontMetrics(font).horizontalAdvance(label2[i]->text());
        if (advance > label2[i]->width()) {
            font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * label2[i]->width() / advance - 1);
            label2[i]->setFont(font);
        }
    }
    for (QLineEdit* box : {ui.Text1, ui.Text2, ui.Text3}) box->setFont(arial(box, 9));
    for (QPushButton* button : {ui.Command4, ui.Command5}) button->setFont(arial(button, 8.25));
    ui.Label3->setFont(arial(ui.Label3, 6.75));
    setTextColor(ui.Label3, QColor(192, 192, 192));

    setFillColor(ui.Line2, white);
    setFillColor(ui.Line1_1, QColor::fromRgb(platform::systemColor(platform::COLOR_3DDKSHADOW)));
    setFillColor(ui.Line1_0, QColor::fromRgb(platform::systemColor(platform::COLOR_3DHIGHLIGHT)));

    // The hidden label keeps the default label look: opaque, default font.
    label2[6]->setPalette(QGuiApplication::palette());
    label2[6]->setFont(QGuiApplication::font());
    label2[6]->hide();

    ui.Picture1->setPalette(QGuiApplication::palette());
}

} // namespace vorbix
