/*
 * Implements the stock picture page: on load it reads the first edited object's type information
 * for properties holding pictures, lists their names in the combo box and previews the selected
 * one. Browse and Clear replace the selected entry's picture and mark the preview control changed,
 * which makes the page dirty. On save, each changed entry is written to every edited object. The
 * entries_ order matches the combo box rows, which is how selected() maps a row to an entry.
 */
#include "picturepage.h"

#include "platform/control/server/controllog.h"

#include "platform/automation/typelib.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPixmap>

#include <set>

namespace platform {

namespace {

// Sizes are dialog units, and ids follow ControlId. The caption text has no id, so it stays -1 and
// is never looked up.
const QByteArray pageTemplate = R"({
  "font": { "name": "MS Sans Serif", "size": 8 },
  "width": 250, "height": 110,
  "style": ["child", "setfont"],
  "controls": [
    { "kind": "static", "text": "&Properties:", "x": 7, "y": 7, "w": 60, "h": 8 },
    { "id": 1, "kind": "combobox", "x": 7, "y": 17, "w": 110, "h": 60,
      "style": ["dropdownlist", "vscroll", "tabstop"] },
    { "id": 3, "kind": "pushbutton", "text": "&Browse...", "x": 7, "y": 40, "w": 55, "h": 14,
      "style": ["tabstop"] },
    { "id": 4, "kind": "pushbutton", "text": "&Clear", "x": 7, "y": 58, "w": 55, "h": 14,
      "style": ["tabstop"] },
    { "id": 2, "kind": "static", "x": 130, "y": 7, "w": 113, "h": 96, "style": ["center"] }
  ]
})";

// A function-local static shared by every page, so setFileChooser also affects pages already
// created. The default opens a file dialog for bitmaps and icons, with an all-files fallback.
CPicturePropPage::FileChooser& fileChooser()
{
    static CPicturePropPage::FileChooser chooser = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Browse Pictures"), QString(),
                                            QStringLiteral("Pictures (*.bmp *.ico);;All files (*)"));
    };
    return chooser;
}

bool isPictureTypeName(const QString& name)
{
    return name.compare(QLatin1String("Picture"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("IPicture"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("IPictureDisp"), Qt::CaseInsensitive) == 0;
}

// Null on a failed read, on a value that is not an interface pointer (a number or string, say), or
// on an object that does not answer a query for IPicture.
ComPtr<IPicture> readPicture(IDispatch* object, DISPID id)
{
    Variant value;
    if (failed(getProperty(object, id, value))) return nullptr;
    if (value.type() != VT_UNKNOWN && value.type() != VT_DISPATCH) return nullptr;
    return ComPtr<IUnknown>(value.unknown()).query<IPicture>();
}

// A property is a picture property when its type says so, or when it is
// typed only as an interface pointer and holds a picture right now.
bool isPictureProperty(IDispatch* object, DISPID id, VarType type, const QString& typeName)
{
    if (isPictureTypeName(typeName)) return true;
    // Any other declared type name, or a non-interface type, rules the property out without a
    // read. For example, "Font" with VT_DISPATCH gives false, while an empty name with VT_UNKNOWN
    // falls through to reading the current value.
    if (!typeName.isEmpty() || (type != VT_UNKNOWN && type != VT_DISPATCH)) return false;
    return readPicture(object, id) != nullptr;
}

} // namespace

CPicturePropPage::CPicturePropPage() : COlePropertyPage(pageTemplate, QStringLiteral("Picture"))
{
    excludeFromChanges(IDC_PROPERTIES);
}

void CPicturePropPage::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

QStringList CPicturePropPage::propertyNames() const
{
    QStringList names;
    for (const Entry& e : entries_) names << e.name;
    return names;
}

// Rebuilds the list from scratch, so pictures chosen but not applied are dropped. With no objects,
// no type information or no type attribute, the list stays empty.
void CPicturePropPage::loadEntries()
{
    entries_.clear();
    if (GetObjectArray().empty()) return;
    IDispatch* object = GetObjectArray().front().get();
    std::uint32_t count = 0;
    ComPtr<ITypeInfo> info;
    if (failed(object->GetTypeInfoCount(&count)) || count == 0 || failed(object->GetTypeInfo(0, 0, info.put()))
        || !info)
        return;
    TypeAttr attr;
    if (failed(info->GetTypeAttr(&attr))) return;

    std::set<DISPID> seen;
    // Lists each DISPID once even when it appears as both a variable and a getter. The id is
    // marked seen only after it qualifies and has a documented name.
    auto consider = [&](DISPID id, VarType type, const QString& typeName) {
        if (seen.count(id) || !isPictureProperty(object, id, type, typeName)) return;
        Documentation doc;
        if (failed(info->GetDocumentation(id, &doc)) || doc.name.isEmpty()) return;
        seen.insert(id);
        entries_.push_back({doc.name, readPicture(object, id), false});
    };
    for (std::uint32_t i = 0; i < attr.cVars; ++i) {
        VarDesc var;
        if (succeeded(info->GetVarDesc(i, &var))) consider(var.memid, var.type, var.typeName);
    }
    // Only property getters count, and they come after the variables, which gives the order
    // propertyNames reports.
    for (std::uint32_t i = 0; i < attr.cFuncs; ++i) {
        FuncDesc func;
        if (succeeded(info->GetFuncDesc(i, &func)) && func.invkind == INVOKE_PROPERTYGET)
            consider(func.memid, func.returnType, func.returnTypeName);
    }
}

void CPicturePropPage::OnInitDialog()
{
    if (auto* preview = qobject_cast<QLabel*>(GetDlgItem(IDC_PREVIEW))) {
        preview->setFrameShape(QFrame::StyledPanel);
        preview->setAlignment(Qt::AlignCenter);
    }
}

void CPicturePropPage::DoDataExchange(CDataExchange* dx)
{
    auto* list = qobject_cast<QComboBox*>(dx->control(IDC_PROPERTIES));
    if (!list) return;
    // Loading: the selected name is remembered before the rows are rebuilt, then found again by
    // text. If it is gone, the first row is selected, or no row when the list is empty.
    if (!dx->m_bSaveAndValidate) {
        const QString current = list->currentText();
        loadEntries();
        list->clear();
        list->addItems(propertyNames());
        const int keep = list->findText(current);
        list->setCurrentIndex(keep >= 0 ? keep : (list->count() > 0 ? 0 : -1));
        showPreview();
        return;
    }
    // Saving: if any object refuses, the reason goes to dx (which keeps only the first) and the
    // entry stays changed. The preview id is cleared only when every entry was written, so
    // otherwise the page stays dirty for the next Apply.
    bool allWritten = true;
    for (Entry& e : entries_) {
        if (!e.changed) continue;
        const Variant value = Variant::fromUnknown(e.picture.get());
        bool written = true;
        for (const ComPtr<IDispatch>& object : GetObjectArray()) {
            ExcepInfo excep;
            const HRESULT hr = putProperty(object.get(), e.name, value, &excep);
            if (failed(hr)) {
                written = false;
                dx->Fail(excep.description.isEmpty() ? QStringLiteral("setting %1 failed").arg(e.name)
                                                     : excep.description,
                         hr == DISP_E_EXCEPTION ? excep.scode : hr);
            }
        }
        e.changed = !written;
        allWritten = allWritten && written;
    }
    if (allWritten) clearControlChanged(IDC_PREVIEW);
}

void CPicturePropPage::OnCommand(int id)
{
    switch (id) {
    case IDC_PROPERTIES: showPreview(); break;
    case IDC_BROWSE: {
        // An empty file name means the user cancelled. A file that does not load is reported in
        // the preview, and the entry keeps its old picture.
        if (!selected()) return;
        const QString file = fileChooser()(PageWindow());
        if (file.isEmpty()) return;
        QString error;
        ComPtr<IPicture> picture = loadPictureFile(file, &error);
        if (!picture) {
            qCWarning(lcControl) << "cannot load picture" << file << ":" << error;
            if (auto* preview = qobject_cast<QLabel*>(GetDlgItem(IDC_PREVIEW)))
                preview->setText(QStringLiteral("Not a picture:\n%1").arg(error));
            return;
        }
        choose(std::move(picture));
        break;
    }
    case IDC_CLEAR:
        if (selected()) choose(createEmptyPicture());
        break;
    default: break;
    }
}

// A row index equals an entries_ index, because the rows were filled from propertyNames; no row or
// no list gives null.
CPicturePropPage::Entry* CPicturePropPage::selected()
{
    auto* list = qobject_cast<QComboBox*>(GetDlgItem(IDC_PROPERTIES));
    const int index = list ? list->currentIndex() : -1;
    return index >= 0 && index < static_cast<int>(entries_.size()) ? &entries_[index] : nullptr;
}

// Both callers check selected() first; the pointer is used unchecked.
void CPicturePropPage::choose(ComPtr<IPicture> picture)
{
    Entry* e = selected();
    e->picture = std::move(picture);
    e->changed = true;
    // The chosen pictures count as one changed control of the page.
    markControlChanged(IDC_PREVIEW);
    showPreview();
}

// Shows "(None)" when the entry has no image and an empty label when nothing is selected. Larger
// images are scaled down to fit with a 2-pixel margin on each side, keeping the aspect ratio: a
// 332x200 image in a 170x156 label gets room 166x152 and is shown at 166x100.
void CPicturePropPage::showPreview()
{
    auto* preview = qobject_cast<QLabel*>(GetDlgItem(IDC_PREVIEW));
    if (!preview) return;
    const Entry* e = selected();
    std::int16_t type = PICTYPE_NONE;
    if (e && e->picture) e->picture->get_Type(&type);
    const QImage image = e && e->picture && type != PICTYPE_NONE ? e->picture->Image() : QImage();
    if (image.isNull()) {
        preview->setPixmap(QPixmap());
        preview->setText(e ? QStringLiteral("(None)") : QString());
        return;
    }
    const QSize room = preview->size() - QSize(4, 4);
    const QImage shown = image.width() > room.width() || image.height() > room.height()
        ? image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
    preview->setPixmap(QPixmap::fromImage(shown));
}

ComPtr<IPropertyPage> createStockPropertyPage(const CLSID& clsid)
{
    if (clsid == CLSID_CPicturePropPage) return makeComObject<CPicturePropPage>();
    return nullptr;
}

} // namespace platform
