/*
 * Implements the property page base over a dialog template. Activate builds the widgets, connects
 * user-driven signals and loads the controls with UpdateData(false). User edits record the control
 * id in changed_ and set the dirty flag, which tells the site. Apply runs DoDataExchange in save
 * mode: DDX_ functions read the controls, DDP_ functions queue property writes, and
 * DDP_PostProcessing writes the queued values of changed controls to every object. It clears each
 * control that was written, and when none remain changed, the page is no longer dirty.
 * CDataExchange keeps the first failure and its result.
 */
#include "propertypage.h"

#include "platform/control/server/controllog.h"

#include "platform/module/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace platform {

// A missing control fails the whole exchange, so later DDX_ calls return early.
QWidget* CDataExchange::control(int id)
{
    QWidget* w = page_->GetDlgItem(id);
    if (!w) Fail(QStringLiteral("the page has no control %1").arg(id), E_UNEXPECTED);
    return w;
}

// Only the first reason and result are kept; later calls are ignored.
void CDataExchange::Fail(const QString& why, HRESULT result)
{
    if (failed_) return;
    failed_ = true;
    failure_ = why;
    result_ = result;
    qCWarning(lcControl) << "page exchange failed:" << why;
}

// If the resource is missing or does not parse, template_ stays empty. Activate then gives E_FAIL
// and GetPageInfo an empty size.
COlePropertyPage::COlePropertyPage(int dialogTemplateId, int captionId)
{
    if (auto bytes = loadResource(ResourceKind::Dialog, dialogTemplateId)) templateJson_ = *bytes;
    else qCWarning(lcControl) << "no dialog template" << dialogTemplateId << "for a property page";
    caption_ = loadString(captionId);
    QString error;
    if (!templateJson_.isEmpty()) {
        template_ = parseDialogTemplate(templateJson_, &error);
        if (!template_) qCWarning(lcControl) << "dialog template" << dialogTemplateId << ":" << error;
    }
}

COlePropertyPage::COlePropertyPage(const QByteArray& dialogTemplate, QString caption)
    : templateJson_(dialogTemplate), caption_(std::move(caption))
{
    QString error;
    template_ = parseDialogTemplate(templateJson_, &error);
    if (!template_) qCWarning(lcControl) << "property page template:" << error;
}

COlePropertyPage::~COlePropertyPage()
{
    delete window_.data();
}

HRESULT COlePropertyPage::SetPageSite(IPropertyPageSite* site)
{
    site_.reset(site);
    return S_OK;
}

HRESULT COlePropertyPage::Activate(QWidget* parent, const QRect& rect)
{
    // A second Activate without Deactivate is refused.
    if (window_) return E_UNEXPECTED;
    if (!template_) return E_FAIL;
    window_ = createDialogFromTemplate(parent, *template_);
    window_->move(rect.topLeft());
    // Signals are connected before the first load. That load uses setters that emit no user
    // signals, and UpdateData(false) resets the change tracking anyway.
    connectControls();
    OnInitDialog();
    UpdateData(false);
    window_->show();
    return S_OK;
}

HRESULT COlePropertyPage::Deactivate()
{
    delete window_.data();
    window_ = nullptr;
    changed_.clear();
    dirty_ = false;
    return S_OK;
}

HRESULT COlePropertyPage::GetPageInfo(PropPageInfo* info)
{
    if (!info) return E_POINTER;
    info->title = caption_;
    // The template size is converted with its own font's base cell: with a 6 x 13 cell, 250 x 110
    // units come to about 375 x 179 pixels.
    info->size = template_ ? dialogUnitsToPixels(QRect(QPoint(0, 0), template_->size),
                                                 dialogBaseUnits(template_->fontName, template_->pointSize))
                                 .size()
                           : QSize();
    return S_OK;
}

HRESULT COlePropertyPage::SetObjects(const std::vector<ComPtr<IUnknown>>& objects)
{
    std::vector<ComPtr<IDispatch>> dispatches;
    for (const ComPtr<IUnknown>& object : objects) {
        ComPtr<IDispatch> dispatch = object.query<IDispatch>();
        // All or nothing: one object without IDispatch empties the list. OnObjectsChanged is then
        // skipped.
        if (!dispatch) {
            objects_.clear();
            return E_NOINTERFACE;
        }
        dispatches.push_back(std::move(dispatch));
    }
    objects_ = std::move(dispatches);
    OnObjectsChanged();
    // A shown page is reloaded only when there are objects; an empty set leaves the controls as
    // they were.
    if (window_ && !objects_.empty()) UpdateData(false);
    return S_OK;
}

HRESULT COlePropertyPage::Show(bool show)
{
    if (!window_) return E_UNEXPECTED;
    window_->setVisible(show);
    return S_OK;
}

HRESULT COlePropertyPage::IsPageDirty()
{
    return dirty_ ? S_OK : S_FALSE;
}

HRESULT COlePropertyPage::Apply()
{
    // With nothing to write, the result is S_OK, so the frame sees success.
    if (!window_ || !dirty_ || objects_.empty()) return S_OK;
    CDataExchange dx(this, true);
    DoDataExchange(&dx);
    // A failure recorded with a success code, such as an exception scode of zero, is turned into
    // E_FAIL.
    if (dx.failed()) return failed(dx.result()) ? dx.result() : E_FAIL;
    // Controls whose properties were written are no longer changed.
    if (changed_.empty()) SetModifiedFlag(false);
    return S_OK;
}

bool COlePropertyPage::UpdateData(bool saveAndValidate)
{
    if (!window_) return false;
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    // Loading makes the controls match the objects, so earlier changes are forgotten.
    if (!saveAndValidate) {
        changed_.clear();
        dirty_ = false;
    }
    return !dx.failed();
}

void COlePropertyPage::SetModifiedFlag(bool modified)
{
    dirty_ = modified;
    if (!modified) changed_.clear();
    // Only setting the flag notifies the site; clearing it is silent.
    if (modified && site_)
        site_->OnStatusChange(IPropertyPageSite::PROPPAGESTATUS_DIRTY | IPropertyPageSite::PROPPAGESTATUS_VALIDATE);
}

void COlePropertyPage::markControlChanged(int id)
{
    changed_.insert(id);
    SetModifiedFlag(true);
}

HRESULT COlePropertyPage::readProperty(const QString& name, VarType type, Variant& value) const
{
    // Values are read from the first object only.
    if (objects_.empty()) return E_UNEXPECTED;
    Variant raw;
    const HRESULT hr = getProperty(objects_.front().get(), name, raw);
    if (failed(hr)) return hr;
    return raw.convertTo(type, value);
}

void COlePropertyPage::DoDataExchange(CDataExchange*) {}

void COlePropertyPage::OnCommand(int) {}

void COlePropertyPage::connectControls()
{
    // Only signals that come from the user count as changes, so that loading
    // the controls does not mark them changed.
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        const int id = controlId(w);
        if (id == -1) continue;
        auto changed = [this, id] {
            if (!untracked_.count(id)) markControlChanged(id);
            OnCommand(id);
        };
        // Push buttons only run commands. Check boxes, combo boxes and line edits also mark their
        // id changed unless the id is untracked. Clicked, activated and textEdited come from user
        // actions, not from setChecked, setCurrentIndex or setText.
        if (auto* button = qobject_cast<QPushButton*>(w))
            QObject::connect(button, &QPushButton::clicked, window_, [this, id] { OnCommand(id); });
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            QObject::connect(check, &QCheckBox::clicked, window_, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            QObject::connect(combo, &QComboBox::activated, window_, changed);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            QObject::connect(edit, &QLineEdit::textEdited, window_, changed);
    }
}

// --- property exchange -----------------------------------------------------

void deferPropertyWrite(CDataExchange* dx, int controlId, const QString& property, std::function<Variant()> value)
{
    // The value is computed only in DDP_PostProcessing. A DDP_ call made before its DDX_ call
    // therefore still writes the member that DDX_ filled from the control.
    if (dx->failed() || !dx->m_bSaveAndValidate) return;
    dx->pending_.push_back({controlId, property, std::move(value)});
}

namespace {

// Loading: the first object's property, converted to `type`; a property that
// cannot be read leaves the member as it was.
bool loadMember(CDataExchange* dx, const QString& property, VarType type, Variant& value)
{
    // Skipped while saving or after a failure; an unreadable property leaves the member unchanged.
    if (dx->failed() || dx->m_bSaveAndValidate) return false;
    const HRESULT hr = dx->page()->readProperty(property, type, value);
    if (failed(hr)) {
        qCDebug(lcControl) << "cannot read property" << property << Qt::hex << static_cast<std::uint32_t>(hr);
        return false;
    }
    return true;
}

} // namespace

void DDP_Text(CDataExchange* dx, int id, std::int32_t& member, const QString& property)
{
    if (dx->m_bSaveAndValidate) {
        deferPropertyWrite(dx, id, property, [&member] { return Variant::fromI4(member); });
        return;
    }
    Variant v;
    if (loadMember(dx, property, VT_I4, v)) member = v.i4();
}

void DDP_Text(CDataExchange* dx, int id, QString& member, const QString& property)
{
    if (dx->m_bSaveAndValidate) {
        deferPropertyWrite(dx, id, property, [&member] { return Variant::fromString(member); });
        return;
    }
    Variant v;
    if (loadMember(dx, property, VT_BSTR, v)) member = v.string();
}

// A combo box index is exchanged as a plain 32-bit integer property.
void DDP_CBIndex(CDataExchange* dx, int id, std::int32_t& member, const QString& property)
{
    DDP_Text(dx, id, member, property);
}

void DDP_Check(CDataExchange* dx, int id, BOOL& member, const QString& property)
{
    if (dx->m_bSaveAndValidate) {
        deferPropertyWrite(dx, id, property, [&member] { return Variant::fromBool(member != 0); });
        return;
    }
    Variant v;
    if (loadMember(dx, property, VT_BOOL, v)) member = v.boolean() ? 1 : 0;
}

void DDP_PostProcessing(CDataExchange* dx)
{
    // Loading or a failed exchange discards the queue, so nothing is written.
    if (!dx->m_bSaveAndValidate || dx->failed()) {
        dx->pending_.clear();
        return;
    }
    COlePropertyPage* page = dx->page();
    std::set<int> written;
    std::set<int> refused;
    for (const CDataExchange::PendingWrite& write : dx->pending_) {
        // Queued writes for controls the user did not change are skipped.
        if (!page->isControlChanged(write.controlId)) continue;
        const Variant value = write.value();
        for (const ComPtr<IDispatch>& object : page->GetObjectArray()) {
            ExcepInfo excep;
            const HRESULT hr = putProperty(object.get(), write.property, value, &excep);
            if (failed(hr)) {
                const HRESULT result = hr == DISP_E_EXCEPTION ? excep.scode : hr;
                dx->Fail(excep.description.isEmpty() ? QStringLiteral("setting %1 failed").arg(write.property)
                                                     : excep.description,
                         result);
                refused.insert(write.controlId);
            }
        }
        written.insert(write.controlId);
    }
    dx->pending_.clear();
    // Refused values stay changed, so that the next Apply tries them again.
    for (int id : written) {
        // Values that were refused stay changed, so the page stays dirty. For example, if controls
        // 5 and 6 were changed and 6 was refused, only 5 is cleared.
        if (!refused.count(id)) page->clearControlChanged(id);
    }
}

void DDX_Text(CDataExchange* dx, int id, std::int32_t& value)
{
    if (dx->failed()) return;
    auto* edit = qobject_cast<QLineEdit*>(dx->control(id));
    if (!edit) return;
    if (!dx->m_bSaveAndValidate) {
        edit->setText(QString::number(value));
        return;
    }
    bool ok = false;
    // Surrounding spaces are ignored, so " 42 " gives 42. "4x" or a value beyond int range fails,
    // and focus moves to the edit so the user can correct it.
    const int parsed = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        edit->setFocus();
        dx->Fail(QStringLiteral("Enter a whole number."), E_INVALIDARG);
        return;
    }
    value = parsed;
}

void DDX_Text(CDataExchange* dx, int id, QString& value)
{
    if (dx->failed()) return;
    auto* edit = qobject_cast<QLineEdit*>(dx->control(id));
    if (!edit) return;
    if (dx->m_bSaveAndValidate) value = edit->text();
    else edit->setText(value);
}

void DDX_CBIndex(CDataExchange* dx, int id, std::int32_t& index)
{
    if (dx->failed()) return;
    auto* combo = qobject_cast<QComboBox*>(dx->control(id));
    if (!combo) return;
    // When loading, an index out of range clears the selection: index 5 in a 3-item list shows no
    // row.
    if (dx->m_bSaveAndValidate) index = combo->currentIndex();
    else combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_Check(CDataExchange* dx, int id, BOOL& value)
{
    if (dx->failed()) return;
    auto* check = qobject_cast<QCheckBox*>(dx->control(id));
    if (!check) return;
    if (dx->m_bSaveAndValidate) value = check->isChecked() ? 1 : 0;
    else check->setChecked(value != 0);
}

} // namespace platform
