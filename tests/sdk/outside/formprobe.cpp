// formprobe: a form that holds a card, made by uic from cardform.ui and linked with
// QvCardHost::widgets alone. It prints the card's values and whether it drew the Queen of
// Hearts: white inside its border and the heart's red within.
#include "ui_cardform.h"

#include <QApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget form;
    Ui::CardForm ui;
    ui.setupUi(&form);
    form.show();
    const QImage drawn = ui.card->grab().toImage();
    bool red = false;
    for (int y = 0; y < drawn.height() && !red; ++y)
        for (int x = 0; x < drawn.width() && !red; ++x)
            red = drawn.pixelColor(x, y).red() > 200 && drawn.pixelColor(x, y).green() < 60;
    std::printf("Value %d Suit %d CardBack %d\n", int(ui.card->value()), int(ui.card->suit()),
                int(ui.card->cardBack()));
    std::printf("white %s red %s\n", drawn.pixelColor(60, 8) == QColor(Qt::white) ? "yes" : "no", red ? "yes" : "no");
    return 0;
}
