/*
 * Implements the maker's about dialog. DoModal first fills Data from the current resource source
 * through loadContent, then either hands the dialog to an installed test answerer or builds and
 * runs a QDialog in runDialog. The answerer is a single function-local static shared by every
 * dialog and swapped by setTestAnswerer. Missing texts fall back to built-in English ones, and the
 * picture is loaded only when the title came from the resource source.
 */
#include "platform/maker/zolrt60/qvaboutdlg.h"

#include "platform/graphics/bmpcodec.h"
#include "platform/maker/zolres32/zolres32ids.h"
#include "platform/module/resources.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <utility>

// Warnings only by default, so the debug message about a missing picture is off unless the
// category is enabled.
Q_LOGGING_CATEGORY(lcAboutDlg, "zolrt60.about", QtWarningMsg)

namespace {

// The dialog's own texts for a resource source without the maker's: the
// runtime serves all of the maker's controls, so it names none of them.
const QString fallbackTitle = QStringLiteral("About");
const QString fallbackProduct = QStringLiteral("Zolvane Control");
const QString fallbackMaker = QStringLiteral("Zolvane Games & Controls");
const QString fallbackRegister = QStringLiteral("&Register...");
const QString fallbackOk = QStringLiteral("OK");

// An empty std::function here means no answerer is installed.
CQvAboutDlg::TestAnswerer& installedAnswerer()
{
    static CQvAboutDlg::TestAnswerer answerer;
    return answerer;
}

// A string of the current resource source, or `fallback` when it has none
// (an empty entry counts as none: a blank button or title helps nobody).
QString textOr(int id, const QString& fallback)
{
    // For aboutVersion the fallback is empty, so a source without it gives an empty string and
    // loadContent leaves the line out.
    bool found = false;
    const QString text = platform::loadString(id, &found);
    return found && !text.isEmpty() ? text : fallback;
}

QImage loadMakerPicture()
{
    const auto data = platform::loadResource(platform::ResourceKind::Bitmap, zolres32::makerPictureBitmap);
    if (!data) {
        qCDebug(lcAboutDlg) << "the resource source has no maker picture; showing none";
        return {};
    }
    platform::BmpImage image;
    if (const platform::BmpError error = platform::loadBmp(*data, image); error != platform::BmpError::None) {
        qCWarning(lcAboutDlg) << "the maker picture cannot be read:" << platform::bmpErrorText(error);
        return {};
    }
    return image.bitmap.image();
}

} // namespace

struct CQvAboutDlg::Data {
    QPointer<QWidget> parent;
    int flags = 0;
    QString title;
    QStringList lines;
    QString registerCaption;
    QString okCaption;
    QImage picture;
};

// The parent is held through a QPointer, so parent() becomes null once the widget is destroyed.
CQvAboutDlg::CQvAboutDlg(QWidget* parent, int flags) : d_(std::make_unique<Data>())
{
    d_->parent = parent;
    d_->flags = flags;
}

CQvAboutDlg::~CQvAboutDlg() = default;

QWidget* CQvAboutDlg::parent() const
{
    return d_->parent.data();
}
int CQvAboutDlg::flags() const
{
    return d_->flags;
}
QString CQvAboutDlg::title() const
{
    return d_->title;
}
QStringList CQvAboutDlg::lines() const
{
    return d_->lines;
}
QString CQvAboutDlg::registerCaption() const
{
    return d_->registerCaption;
}
QString CQvAboutDlg::okCaption() const
{
    return d_->okCaption;
}
bool CQvAboutDlg::hasPicture() const
{
    return !d_->picture.isNull();
}
QImage CQvAboutDlg::picture() const
{
    return d_->picture;
}

CQvAboutDlg::TestAnswerer CQvAboutDlg::setTestAnswerer(TestAnswerer answerer)
{
    // Returning the previous answerer lets ScopedTestAnswerer put it back.
    return std::exchange(installedAnswerer(), std::move(answerer));
}

int CQvAboutDlg::DoModal()
{
    // Any exception from reading resources, the answerer or the dialog is logged and ends in
    // cancelResult.
    try {
        loadContent();
        // A copy: the answerer may install another one while it runs.
        if (const TestAnswerer answerer = installedAnswerer()) return answerer(*this);
        return runDialog();
    } catch (const std::exception& e) {
        qCWarning(lcAboutDlg) << "the about dialog failed:" << e.what();
    } catch (...) {
        qCWarning(lcAboutDlg) << "the about dialog failed";
    }
    return cancelResult;
}

void CQvAboutDlg::loadContent()
{
    // makerSource is set when the title string is found at all: an empty title still falls back to
    // "About" but the picture is loaded.
    bool makerSource = false;
    const QString title = platform::loadString(zolres32::aboutTitle, &makerSource);
    d_->title = makerSource && !title.isEmpty() ? title : fallbackTitle;

    d_->lines.clear();
    const std::pair<int, QString> lineTexts[] = {
        {zolres32::aboutProduct, fallbackProduct}, {zolres32::aboutVersion, QString()},
        {zolres32::aboutMaker, fallbackMaker},     {zolres32::aboutCopyright, QString()},
        {zolres32::aboutWebAddress, QString()},
    };
    for (const auto& [id, fallback] : lineTexts) {
        const QString line = textOr(id, fallback);
        if (!line.isEmpty()) d_->lines.append(line);
    }

    d_->registerCaption = textOr(zolres32::aboutRegisterButton, fallbackRegister);
    d_->okCaption = textOr(zolres32::aboutOkButton, fallbackOk);
    d_->picture = makerSource ? loadMakerPicture() : QImage();
}

int CQvAboutDlg::runDialog()
{
    // Owned through its parent as any child widget is; the guard notices when
    // the parent's destruction took the dialog with it during the modal loop.
    QPointer<QDialog> dialog = new QDialog(d_->parent.data());
    dialog->setObjectName(QStringLiteral("CQvAboutDlg"));
    dialog->setWindowTitle(d_->title);
    dialog->setModal(true);

    auto* texts = new QVBoxLayout;
    for (qsizetype i = 0; i < d_->lines.size(); ++i) {
        auto* label = new QLabel(d_->lines[i], dialog);
        // Plain text, so a resource string is never read as rich text.
        label->setTextFormat(Qt::PlainText);
        if (i == 0) {
            // The product's name heads the lines.
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        texts->addWidget(label);
    }
    texts->addStretch();

    auto* top = new QHBoxLayout;
    if (!d_->picture.isNull()) {
        auto* picture = new QLabel(dialog);
        picture->setObjectName(QStringLiteral("makerPicture"));
        picture->setPixmap(QPixmap::fromImage(d_->picture));
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
    }
    top->addLayout(texts, 1);

    auto* registerButton = new QPushButton(d_->registerCaption, dialog);
    registerButton->setObjectName(QStringLiteral("registerButton"));
    // Enter must never register by accident, even while this button has focus.
    registerButton->setAutoDefault(false);
    auto* okButton = new QPushButton(d_->okCaption, dialog);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    // The lambdas capture the guarded pointer, and the dialog as context ends the connections when
    // it is destroyed.
    QObject::connect(registerButton, &QPushButton::clicked, dialog, [dialog] { dialog->done(registerResult); });
    QObject::connect(okButton, &QPushButton::clicked, dialog, [dialog] { dialog->done(okResult); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(registerButton);
    buttons->addWidget(okButton);

    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    okButton->setFocus();

    const int result = dialog->exec();
    // When the parent's destruction took the dialog with it, the guard is null and this delete
    // does nothing.
    delete dialog.data();
    // Escape, the close box and a vanished parent all end in QDialog::Rejected.
    return result == QDialog::Rejected ? cancelResult : result;
}
