#include "formoptions.h"

#include "cardclass.h"
#include "optionsaccessibility.h"
#include "picturebox.h"
#include "tabcontrol.h"
#include "tablelook.h"
#include "windowslog.h"

#include "platform/graphics/layoutscale.h"
#include "platform/hosting/controleventargs.h"
#include "platform/hosting/controlwidget.h"

#include <QFile>
#include <QPushButton>

namespace vorbix {

namespace {

// Layout in twips: left, top, width, height. The controls on the tab pages
// count from the tab control's top-left corner.
constexpr QSize ClientTwips(8475, 4020);
constexpr QRect SSTab1Twips(90, 105, 8250, 3570);
constexpr QRect Command1Twips(6765, 3525, 1485, 375);

// Four tabs to a row; tabs 520 HIMETRIC high, 20 pixels at 96 pixels an inch.
constexpr int tabsPerRow = 4;
constexpr int tabHeightPixels = 20;

constexpr int cardWidthTwips = 1065;
constexpr int cardHeightTwips = 1425;
// Two rows of seven; card 9 sits 15 twips right of its column.
constexpr std::array<QPoint, FormOptions::cardCount> cardTwips = {{
    {165, 180},
    {1305, 180},
    {2445, 180},
    {3585, 180},
    {4725, 180},
    {5865, 180},
    {7005, 180},
    {165, 1680},
    {1305, 1680},
    {2460, 1680},
    {3585, 1680},
    {4725, 1680},
    {5865, 1680},
    {7005, 1680},
}};

struct PictureSlot {
    int leftTwips;
    const char* file;
};
// By index: from left to right the boxes read 0, 3, 1, 2.
constexpr std::array<PictureSlot, FormOptions::pictureCount> pictureSlots = {{
    {120, "bitmap/table-cloth.bmp"},
    {4140, "bitmap/table-marble.bmp"},
    {6150, "bitmap/table-wood.bmp"},
    {2130, "bitmap/table-brick.bmp"},
}};
constexpr int pictureTopTwips = 195;
constexpr int pictureWidthTwips = 1935;
constexpr int pictureHeightTwips = 2925;

// Table cards Card(1) to Card(8), and the rule texts Label2(0) to Label2(11).
constexpr int tableCardCount = 8;
constexpr int label2Count = 12;

} // namespace

FormOptions::FormOptions(TableLook& table, QWidget* parent)
    : SideWindow(tr(" Options..."), ClientTwips, parent), table_(table)
{
    ssTab1_ = new TabControl(tabsPerRow, platform::scaledPixels(tabHeightPixels), this);
    ssTab1_->setObjectName(QStringLiteral("SSTab1"));
    ssTab1_->setGeometry(pixelsFromTwips(SSTab1Twips));
    QWidget* cardStyle = ssTab1_->addPage(tr("Card Style"));
    QWidget* background = ssTab1_->addPage(tr("Background"));

    for (int i = 0; i < cardCount; ++i) {
        auto* card = new platform::ControlWidget(cardStyle);
        card->setObjectName(QStringLiteral("QvCardDeck1"));
        card->setIndex(i);
        if (!card->setControl(cardClassId, storedCard(i)))
            qCWarning(lcWindows) << "cannot create card control" << i << ":" << card->lastError().description;
        ssTab1_->place(card, pixelsFromTwips(QRect(cardTwips[i], QSize(cardWidthTwips, cardHeightTwips))));
        connect(card, &platform::ControlWidget::clicked, this,
                [this, card] { QvCardDeck1_Click(static_cast<std::int16_t>(card->index())); });
        connect(card, &platform::ControlWidget::controlEvent, this,
                [this, card](const QString& event, platform::ControlEventArgs& args) {
                    if (event != QLatin1String("KeyPress")) return;
                    auto KeyAscii = static_cast<std::int16_t>(args.value(0).toInt());
                    QvCardDeck1_KeyPress(static_cast<std::int16_t>(card->index()), KeyAscii);
                });
        qvCardDeck1_[i] = card;
    }

    for (int i = 0; i < pictureCount; ++i) {
        auto* box = new PictureBox(background);
        box->setObjectName(QStringLiteral("Picture1"));
        box->setIndex(i);
        box->setPicture(tablePicture(i));
        ssTab1_->place(
            box,
            pixelsFromTwips(QRect(pictureSlots[i].leftTwips, pictureTopTwips, pictureWidthTwips, pictureHeightTwips)));
        box->setFocusPolicy(Qt::StrongFocus);
        connect(box, &PictureBox::clicked, this,
                [this, box] { Picture1_Click(static_cast<std::int16_t>(box->index())); });
        picture1_[i] = box;
    }
    // The Tab key goes through the pictures as they stand, left to right.
    QWidget::setTabOrder(picture1_[Cloth], picture1_[Brick]);
    QWidget::setTabOrder(picture1_[Brick], picture1_[Marble]);
    QWidget::setTabOrder(picture1_[Marble], picture1_[Wood]);
    ssTab1_->setCurrentIndex(0);

    // The button lies over the empty right half of the tab strip. Enter must
    // not press it: it is neither the default button nor a default candidate.
    command1_ = new QPushButton(tr("OK"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setAutoDefault(false);
    command1_->setDefault(false);
    command1_->setGeometry(pixelsFromTwips(Command1Twips));
    command1_->raise();
    connect(command1_, &QPushButton::clicked, this, &FormOptions::Command1_Click);
    nameOptionsForReaders(*this);

    Form_Load();
}

FormOptions::~FormOptions() = default;

platform::ControlWidget* FormOptions::QvCardDeck1(int index) const
{
    return index >= 0 && index < cardCount ? qvCardDeck1_[index] : nullptr;
}

PictureBox* FormOptions::Picture1(int index) const
{
    return index >= 0 && index < pictureCount ? picture1_[index] : nullptr;
}

DensePicture FormOptions::tablePicture(int index)
{
    if (index < 0 || index >= pictureCount) return {};
    return loadDensePicture(QString::fromLatin1(pictureSlots[static_cast<std::size_t>(index)].file),
                            QStringLiteral("jpg"));
}

QByteArray FormOptions::storedCard(int index)
{
    QFile file(QStringLiteral(":/vorbix_windows/options/card%1.bin").arg(index));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcWindows) << "missing stored data of card" << index;
        return {};
    }
    return file.readAll();
}

void FormOptions::Form_Load()
{
    // The main window showed the hourglass while this window was loading.
    table_.setDefaultMousePointer();
}

void FormOptions::QvCardDeck1_Click(std::int16_t Index)
{
    // A card that shows its back shows the new one at once; a face-up card
    // shows it when next turned down. Back 13 is each card's own custom back.
    for (int number = 1; number <= tableCardCount; ++number) {
        if (platform::ControlWidget* card = table_.card(number)) card->setProperty("CardBack", static_cast<int>(Index));
    }
}

void FormOptions::QvCardDeck1_KeyPress(std::int16_t Index, std::int16_t& KeyAscii)
{
    // Space or Enter on a focused back chooses it, as a click does.
    if (KeyAscii == 13 || KeyAscii == 32) QvCardDeck1_Click(Index);
}

void FormOptions::Picture1_Click(std::int16_t Index)
{
    const PictureBox* box = Picture1(Index);
    if (!box) return;
    table_.setBackgroundPicture(box->picture());

    // The rules and captions stay readable: white on the dark cloth, marble
    // and brick, black on the light wood (which sets white first, then black).
    if (Index == Cloth || Index == Marble || Index == Wood || Index == Brick) setRuleTextColor(Qt::white);
    if (Index == Wood) setRuleTextColor(Qt::black);
}

void FormOptions::Command1_Click()
{
    accept();
}

void FormOptions::setRuleTextColor(const QColor& color)
{
    table_.setLabel1Color(color);
    for (int index = 0; index < label2Count; ++index) table_.setLabel2Color(index, color);
    table_.setLine2Color(color);
}

} // namespace vorbix
