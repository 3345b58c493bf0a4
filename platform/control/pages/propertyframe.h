#pragma once

#include "platform/com/comptr.h"
#include "platform/module/library.h"
#include "platform/ole/oleinterfaces.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;

namespace platform {

class FramePageSite;

// Finds a property page by class id for a frame; null when it knows none.
using PropertyPageLookup = std::function<ComPtr<IPropertyPage>(const CLSID&)>;

// Creates a property page by class id, trying in turn: the platform's stock
// pages; the class objects of the current module (a library showing its own
// page); the library the class registry names for the class, loaded by its
// absolute path. A library loaded here is returned in `loaded` (null when
// none was), and must be freed with freeLibrary after the page is released.
HRESULT createPropertyPage(const CLSID& clsid, ComPtr<IPropertyPage>& page, ModuleHandle& loaded);

// The property frame: one tab per page, with OK (apply and close), Cancel
// (close) and Apply (write what the user changed, stay open). Apply is
// enabled while a page is dirty. A page that cannot be created is left out.
// The frame can be driven without its modal loop: construct it and call
// apply(), accept() or reject().
class PropertyFrame : public QDialog {
    Q_OBJECT

public:
    PropertyFrame(QWidget* parent, std::vector<ComPtr<IUnknown>> objects, const std::vector<CLSID>& pages,
                  const QString& caption, PropertyPageLookup lookup = {});
    ~PropertyFrame() override;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    IPropertyPage* page(int index) const { return pages_.at(static_cast<std::size_t>(index)).get(); }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* applyButton() const { return apply_; }

    // Applies every dirty page; false (with the reason shown in the frame)
    // when a page refused, in which case that page stays dirty.
    bool apply();
    // OK: applies, and closes only when that succeeded.
    void accept() override;

    QString errorText() const;

private:
    friend class FramePageSite;
    void updateApplyButton();

    std::vector<ComPtr<IUnknown>> objects_;
    std::vector<ComPtr<IPropertyPage>> pages_;
    std::vector<ModuleHandle> loadedLibraries_;
    ComPtr<FramePageSite> site_;
    QTabWidget* tabs_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
};

// Shows the property frame modally for the objects and pages; returns the
// dialog's result (QDialog::Accepted after OK).
int showPropertyFrame(QWidget* parent, std::vector<ComPtr<IUnknown>> objects, std::vector<CLSID> pages,
                      const QString& caption);

} // namespace platform
