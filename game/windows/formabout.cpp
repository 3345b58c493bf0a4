#include "formabout.h"

#include "picturebox.h"
#include "tablelook.h"

#include "platform/graphics/layoutscale.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorbix {

namespace {

// Layout in twips: left, top, width, height.
constexpr QSize ClientTwips(4815, 3750);
constexpr QRect Picture2Twips(105, 120, 2400, 2085);
constexpr QRect Picture3Twips(105, 2220, 2400, 960);
constexpr QRect Command1Twips(105, 3300, 2400, 360);
constexpr QRect Label2Twips(2655, 2760, 2040, 900);

// The rule line whose colour the window's text takes.
constexpr int ruleLineIndex = 1;

// The panel's margins around its lines, in pixels at the layout scale 1.
constexpr int panelMarginX = 2;
constexpr int panelMarginY = 4;

QLabel* panelLine(const QString& text, const QFont& font, QWidget* panel)
{
    auto* line = new QLabel(text, panel);
    line->setFont(font);
    line->setAlignment(Qt::AlignCenter);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(palette);
    return line;
}

} // namespace

FormAbout::FormAbout(TableLook& table, QWidget* parent)
    : SideWindow(tr("About Vorbix!"), ClientTwips, parent), table_(table)
{
    picture2_ = new PictureBox(this);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->setGeometry(pixelsFromTwips(Picture2Twips));
    picture2_->setPicture(loadDensePicture(QStringLiteral("bitmap/maker.bmp"), QStringLiteral("png")));

    picture3_ = new PictureBox(this);
    picture3_->setObjectName(QStringLiteral("Picture3"));
    picture3_->setGeometry(pixelsFromTwips(Picture3Twips));
    QPalette white = picture3_->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture3_->setPalette(white);
    auto* lines = new QVBoxLayout(picture3_);
    const int marginX = platform::scaledPixels(panelMarginX);
    const int marginY = platform::scaledPixels(panelMarginY);
    lines->setContentsMargins(marginX, marginY, marginX, marginY);
    lines->setSpacing(0);
    lines->addWidget(panelLine(tr("Vorbix! by Zolvane"), designFont(9, true, this), picture3_));
    lines->addWidget(panelLine(tr("A casino card game for one player"), designFont(6.75, false, this), picture3_));
    lines->addWidget(panelLine(QStringLiteral("Copyright \u00A9 Zolvane"), designFont(6.75, false, this), picture3_));

    command1_ = new QPushButton(tr("OK"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(pixelsFromTwips(Command1Twips));
    command1_->setDefault(true);
    connect(command1_, &QPushButton::clicked, this, &FormAbout::Command1_Click);

    // Transparent: the table's picture shows through.
    label2_ = new QLabel(tr("Visit Zolvane on the web at www.zolvane.example for new downloads "
                            "and updates!"),
                         this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(pixelsFromTwips(Label2Twips));
    label2_->setFont(designFont(8.25, false, this));
    label2_->setWordWrap(true);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label2_->setAutoFillBackground(false);

    Form_Load();
}

FormAbout::~FormAbout() = default;

void FormAbout::Form_Load()
{
    picture_ = table_.backgroundPicture();
    update();

    QPalette palette = label2_->palette();
    palette.setColor(QPalette::WindowText, table_.label2Color(ruleLineIndex));
    label2_->setPalette(palette);
}

void FormAbout::Command1_Click()
{
    accept();
}

void FormAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(storedBackColor));
    picture_.draw(painter, QPoint(0, 0), platform::layoutScale());
}

} // namespace vorbix
