#pragma once

#include "dialogtemplate.h"
#include "platform/control/server/objectfactory.h"

#include "platform/automation/dispatch.h"
#include "platform/com/comobject.h"
#include "platform/ole/oleinterfaces.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace platform {

// The page exchange's truth value, carried as a 32-bit integer (0 or 1).
using BOOL = std::int32_t;

class COlePropertyPage;

// One run of a page's data exchange: loading the page's controls from the
// edited objects (m_bSaveAndValidate false) or saving from the controls to
// them (true). A routine that finds a bad value calls Fail(); the routines
// after it then do nothing and nothing is written.
class CDataExchange {
public:
    CDataExchange(COlePropertyPage* page, bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate), page_(page) {}

    const bool m_bSaveAndValidate;

    COlePropertyPage* page() const { return page_; }
    // A control of the page window by id; a missing one fails the exchange.
    QWidget* control(int id);

    void Fail(const QString& why, HRESULT result = E_FAIL);
    bool failed() const { return failed_; }
    const QString& failure() const { return failure_; }
    HRESULT result() const { return result_; }

private:
    friend void DDP_PostProcessing(CDataExchange* dx);
    struct PendingWrite {
        int controlId;
        QString property;
        std::function<Variant()> value;
    };
    COlePropertyPage* page_;
    bool failed_ = false;
    QString failure_;
    HRESULT result_ = S_OK;
    std::vector<PendingWrite> pending_;

    friend void deferPropertyWrite(CDataExchange* dx, int controlId, const QString& property,
                                   std::function<Variant()> value);
};

// A property page: a page window built from a dialog template and a data
// exchange between its controls and the dispatch properties of the objects
// it edits. Derived pages name their template and caption, override
// DoDataExchange with DDP_/DDX_ calls, and handle button clicks in OnCommand.
//
// The page tracks which of its controls the user changed since the last
// load; on Apply only the properties bound to those controls are written,
// to every edited object. A change marks the page dirty and tells the site.
// The page keeps the module that made it locked while it lives.
class COlePropertyPage : public ComObject<IPropertyPage> {
public:
    // IPropertyPage
    HRESULT SetPageSite(IPropertyPageSite* site) override;
    HRESULT Activate(QWidget* parent, const QRect& rect) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PropPageInfo* info) override;
    HRESULT SetObjects(const std::vector<ComPtr<IUnknown>>& objects) override;
    HRESULT Show(bool show) override;
    HRESULT IsPageDirty() override;
    HRESULT Apply() override;
    QWidget* PageWindow() override { return window_; }

    // The edited objects' dispatch interfaces, in the order given.
    const std::vector<ComPtr<IDispatch>>& GetObjectArray() const { return objects_; }
    QWidget* GetDlgItem(int id) const { return controlById(window_, id); }
    const QString& caption() const { return caption_; }

    // Runs the data exchange: false to load the controls, true to save them.
    // False when the page has no window or the exchange failed.
    bool UpdateData(bool saveAndValidate);

    void SetModifiedFlag(bool modified = true);
    bool IsModified() const { return dirty_; }

    // Whether the user changed a control since the last load; a change marks
    // the page modified and tells the site.
    bool isControlChanged(int id) const { return changed_.count(id) != 0; }
    void markControlChanged(int id);
    void clearControlChanged(int id) { changed_.erase(id); }

    // For the DDP_ routines: a property of the first edited object, converted to `type`.
    HRESULT readProperty(const QString& name, VarType type, Variant& value) const;

protected:
    // The template and caption come from the current module's resources
    // (inside a class object's CreateInstance: the library's).
    COlePropertyPage(int dialogTemplateId, int captionId);
    // A template and caption given directly (the platform's own pages).
    COlePropertyPage(const QByteArray& dialogTemplate, QString caption);
    ~COlePropertyPage() override;

    virtual void DoDataExchange(CDataExchange* dx);
    // After the page window is made, before its first load.
    virtual void OnInitDialog() {}
    // A push button was clicked, or the user changed another control (after
    // it was marked changed); `id` is the control's.
    virtual void OnCommand(int id);
    // The edited objects were replaced.
    virtual void OnObjectsChanged() {}
    // A control whose user changes do not edit a property (a list that picks
    // what the page shows): its changes reach OnCommand without marking the page.
    void excludeFromChanges(int id) { untracked_.insert(id); }

private:
    void connectControls();

    ModuleLock moduleLock_;
    QByteArray templateJson_;
    std::optional<DialogTemplate> template_;
    QString caption_;
    ComPtr<IPropertyPageSite> site_;
    std::vector<ComPtr<IDispatch>> objects_;
    QPointer<QWidget> window_;
    std::set<int> changed_;
    std::set<int> untracked_;
    bool dirty_ = false;
};

// Property exchange, bound to a page control so that saving writes the
// property only when the user changed that control. Loading reads the
// property of the first edited object into `member`; saving writes `member`
// to every edited object at DDP_PostProcessing, after the DDX_ routines have
// filled it from the controls. Integers travel as 32-bit values (VT_I4) and
// the dispatch layer converts them to the property's own type.
void DDP_Text(CDataExchange* dx, int id, std::int32_t& member, const QString& property);
void DDP_Text(CDataExchange* dx, int id, QString& member, const QString& property);
void DDP_CBIndex(CDataExchange* dx, int id, std::int32_t& member, const QString& property);
void DDP_Check(CDataExchange* dx, int id, BOOL& member, const QString& property);
// Writes what the DDP_ routines of a save collected. Every page's exchange ends with it.
void DDP_PostProcessing(CDataExchange* dx);

// For exchange routines of derived pages: writes `value()` to the named
// property of every object at DDP_PostProcessing if control `controlId` changed.
void deferPropertyWrite(CDataExchange* dx, int controlId, const QString& property, std::function<Variant()> value);

// Exchange between members and page controls.
void DDX_Text(CDataExchange* dx, int id, std::int32_t& value); // a line edit; saving rejects a non-number
void DDX_Text(CDataExchange* dx, int id, QString& value);
void DDX_CBIndex(CDataExchange* dx, int id, std::int32_t& index); // -1: nothing selected
void DDX_Check(CDataExchange* dx, int id, BOOL& value);

} // namespace platform
