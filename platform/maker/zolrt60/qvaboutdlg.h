#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// The maker's about dialog, shared by the maker's controls (libzolrt60.so).
//
// A control constructs it with a parent window and an int, runs it with
// DoModal and acts on the result. Its texts and its picture come from the
// current resource source at the time DoModal runs: the control makes the
// maker's resource library (libzolres32.so, ids in zolres32ids.h) current
// around the call. A text the source does not have is replaced by a built-in
// English one; the picture is shown only when the source is the maker's
// resource set (it carries the about title), because bitmap 1 of any other
// module, such as a control's own toolbox picture, is not the maker's picture.
// A missing resource library is therefore never an error.
//
// The shown dialog is application-modal and has two buttons:
//   "OK"          (object name "okButton", the default button) ends it with okResult;
//   "&Register..." (object name "registerButton")               ends it with registerResult.
// Escape, closing the window, or the parent window going away end it with
// cancelResult. The picture's label is named "makerPicture".
//
// Used on the user-interface thread only. No exception leaves DoModal.
class __attribute__((visibility("default"))) CQvAboutDlg {
public:
    static constexpr int okResult = 1;           // IDOK
    static constexpr int cancelResult = 2;       // IDCANCEL
    static constexpr int registerResult = 51904; // 0xCAC0, the result a control acts on

    // `parent` may be null or any widget; the dialog is centred on and kept
    // above the parent's window. `flags` is kept for the caller and shown to a
    // test answerer; the maker's controls pass 0 and the dialog's look does
    // not depend on it.
    CQvAboutDlg(QWidget* parent, int flags);
    ~CQvAboutDlg();

    CQvAboutDlg(const CQvAboutDlg&) = delete;
    CQvAboutDlg& operator=(const CQvAboutDlg&) = delete;

    // Reads the texts and the picture, shows the dialog and waits until it
    // ends; returns okResult, registerResult or cancelResult. With a test
    // answerer installed, returns the answerer's result instead of showing
    // anything.
    int DoModal();

    // What the dialog was given.
    QWidget* parent() const; // null once the parent widget is destroyed
    int flags() const;

    // What the dialog shows. Filled in by DoModal before the dialog appears
    // (or the answerer is called); empty before the first DoModal.
    QString title() const;
    QStringList lines() const; // product, version, maker, copyright, web address; absent ones left out
    QString registerCaption() const;
    QString okCaption() const;
    bool hasPicture() const;
    QImage picture() const; // null without a picture

    // Test hook: hosts' tests answer the dialog without a modal loop. While an
    // answerer is installed, DoModal reads its texts and picture as usual,
    // then calls the answerer with the dialog and returns what it returns; no
    // window is shown. A null answerer brings back the real dialog. Returns
    // the answerer installed before. User-interface thread only.
    using TestAnswerer = std::function<int(const CQvAboutDlg&)>;
    static TestAnswerer setTestAnswerer(TestAnswerer answerer);

    // Installs an answerer for its own lifetime and then puts back the one
    // before, so a test cannot leave an answerer behind.
    class ScopedTestAnswerer {
    public:
        explicit ScopedTestAnswerer(TestAnswerer answerer) : previous_(setTestAnswerer(std::move(answerer))) {}
        ~ScopedTestAnswerer() { setTestAnswerer(std::move(previous_)); }

        ScopedTestAnswerer(const ScopedTestAnswerer&) = delete;
        ScopedTestAnswerer& operator=(const ScopedTestAnswerer&) = delete;

    private:
        TestAnswerer previous_;
    };

private:
    struct Data;

    void loadContent();
    int runDialog();

    std::unique_ptr<Data> d_;
};
