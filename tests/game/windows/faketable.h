#pragma once

// A stand-in for the main window's table: eight real card controls, created
// by class id as the main window's are, each holding the custom back picture,
// plus a background picture, rule text colours and a line colour that record
// every call the side windows make on them, in order.

#include "game/windows/cardclass.h"
#include "game/windows/tablelook.h"

#include "platform/automation/picture.h"
#include "platform/hosting/controlwidget.h"
#include "platform/hosting/variantconversion.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vorbixtest {

inline const QString cardClassId = vorbix::cardClassId;

inline QImage asset(const char* path)
{
    return QImage(QString::fromUtf8(path)).convertToFormat(QImage::Format_RGB32);
}

class FakeTable final : public vorbix::TableLook {
public:
    FakeTable() : background_(asset(TABLE_CLOTH_PATH))
    {
        window_.resize(620, 453);
        const platform::ComPtr<platform::IPicture> customBack = platform::loadPictureFile(CUSTOM_BACK_PATH);
        for (int n = 1; n <= 8; ++n) {
            auto card = std::make_unique<platform::ControlWidget>(&window_);
            card->setIndex(n);
            card->resize(71, 95);
            created_ = card->setControl(cardClassId) && created_;
            card->setProperty("CustomBack", QVariant::fromValue(customBack));
            QObject::connect(card.get(), &platform::ControlWidget::propertyChanged, card.get(),
                             [this, n](int, const QString& name) {
                                 calls.push_back("Card(" + std::to_string(n) + ")." + name.toStdString());
                             });
            cards_[n - 1] = std::move(card);
        }
        label2_.fill(Qt::white);
        window_.show();
    }

    bool cardsCreated() const { return created_; }

    platform::ControlWidget* card(int number) override
    {
        return number >= 1 && number <= 8 ? cards_[number - 1].get() : nullptr;
    }
    vorbix::DensePicture backgroundPicture() const override { return background_; }
    void setBackgroundPicture(const vorbix::DensePicture& picture) override
    {
        background_ = picture;
        calls.push_back("background");
    }
    void setLabel1Color(const QColor& color) override
    {
        label1_ = color;
        calls.push_back("Label1 " + color.name().toStdString());
    }
    void setLabel2Color(int index, const QColor& color) override
    {
        label2_.at(index) = color;
        calls.push_back("Label2(" + std::to_string(index) + ") " + color.name().toStdString());
    }
    QColor label2Color(int index) const override { return label2_.at(index); }
    void setLine2Color(const QColor& color) override
    {
        line2_ = color;
        calls.push_back("Line2 " + color.name().toStdString());
    }
    void setDefaultMousePointer() override { calls.push_back("pointer"); }

    QColor label1Color() const { return label1_; }
    QColor line2Color() const { return line2_; }

    // Every call, in order: "Card(n).<property>", "background",
    // "Label1 #rrggbb", "Label2(i) #rrggbb", "Line2 #rrggbb", "pointer".
    std::vector<std::string> calls;

private:
    QWidget window_;
    std::array<std::unique_ptr<platform::ControlWidget>, 8> cards_;
    vorbix::DensePicture background_;
    QColor label1_ = Qt::white;
    std::array<QColor, 12> label2_;
    QColor line2_ = Qt::white;
    bool created_ = true;
};

// The calls that give Label1, Label2(0) to (11) and Line2 one colour, in that order.
inline std::vector<std::string> ruleColorCalls(const char* color)
{
    const std::string c = color;
    std::vector<std::string> calls{"Label1 " + c};
    for (int i = 0; i < 12; ++i) calls.push_back("Label2(" + std::to_string(i) + ") " + c);
    calls.push_back("Line2 " + c);
    return calls;
}

} // namespace vorbixtest
