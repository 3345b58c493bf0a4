/*
 * Shows property pages in a tabbed dialog. Each class id is resolved through the caller's lookup,
 * then stock pages, then the current module, then a registered library that passes a trust check.
 * Each page is given the shared site, the edited objects and a holder widget before it is
 * activated. The site calls back into the frame so Apply is enabled while a page is dirty.
 * Teardown releases the pages before the libraries that hold their code.
 */
#include "propertyframe.h"

#include "platform/control/server/controllog.h"

#include "picturepage.h"
#include "platform/control/server/objectfactory.h"

#include "platform/module/librarytrust.h"
#include "platform/registry/classregistry.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform {

// The frame's side of its pages: a page reports here that the user changed it.
class FramePageSite final : public ComObject<IPropertyPageSite> {
public:
    explicit FramePageSite(PropertyFrame* frame) : frame_(frame) {}

    // Only the dirty flag refreshes Apply; a page reports it whenever its modified flag is set.
    HRESULT OnStatusChange(std::uint32_t flags) override
    {
        if (frame_ && (flags & PROPPAGESTATUS_DIRTY)) frame_->updateApplyButton();
        return S_OK;
    }

    // The frame goes before the pages may let go of the site.
    void detach() { frame_ = nullptr; }

protected:
    ~FramePageSite() override = default;

private:
    // Raw pointer, nulled by detach. A page may keep its reference to the site after the frame is
    // destroyed.
    PropertyFrame* frame_;
};

namespace {

HRESULT pageFromClassObject(IClassFactory* factory, ComPtr<IPropertyPage>& page)
{
    return factory->CreateInstance(nullptr, IPropertyPage::iid, page.putVoid());
}

} // namespace

HRESULT createPropertyPage(const CLSID& clsid, ComPtr<IPropertyPage>& page, ModuleHandle& loaded)
{
    // Both outputs are reset first, so every failure leaves a null page and no library to free.
    page = nullptr;
    loaded = ModuleHandle();
    if ((page = createStockPropertyPage(clsid))) return S_OK;

    ComPtr<IClassFactory> factory;
    if (succeeded(AfxDllGetClassObject(clsid, IClassFactory::iid, factory.putVoid())))
        return pageFromClassObject(factory.get(), page);

    // The class is looked up in the class registry under CLSID, its id text and InprocServer32. A
    // relative path is refused rather than searched for.
    const QString key =
        QStringLiteral("CLSID\\") + QString::fromStdString(clsid.toString()) + QStringLiteral("\\InprocServer32");
    const std::optional<QString> path = ClassRegistry().value(key);
    if (!path || path->isEmpty()) return REGDB_E_CLASSNOTREG;
    if (!QDir::isAbsolutePath(*path)) return CO_E_DLLNOTFOUND;
    // Loaded only where nobody but its owner or root could have put it or could change it.
    QString trustError;
    switch (checkRegisteredLibrary(QFile::encodeName(*path).toStdString(), &trustError)) {
    case LibraryTrust::Trusted: break;
    case LibraryTrust::Missing: return CO_E_DLLNOTFOUND;
    case LibraryTrust::Unsafe:
        qCWarning(lcControl).noquote()
            << QStringLiteral("the property page's library %1 is not loaded: %2").arg(*path, trustError);
        return E_ACCESSDENIED;
    }

    QString error;
    const ModuleHandle library = loadLibrary(path->toStdString(), &error);
    if (!library) {
        qCWarning(lcControl) << "cannot load" << *path << ":" << error;
        return CO_E_DLLNOTFOUND;
    }
    // CO_E_ERRORINDLL stands when the library has no DllGetClassObject. The factory is released
    // before any freeLibrary call, because its code lives in the library.
    HRESULT hr = CO_E_ERRORINDLL;
    if (auto getClassObject = procAddressAs<DllGetClassObjectFn>(library, "DllGetClassObject")) {
        hr = getClassObject(clsid, IClassFactory::iid, factory.putVoid());
        if (succeeded(hr)) hr = pageFromClassObject(factory.get(), page);
        factory = nullptr;
    }
    if (failed(hr)) {
        page = nullptr;
        freeLibrary(library);
        return hr;
    }
    loaded = library;
    return S_OK;
}

PropertyFrame::PropertyFrame(QWidget* parent, std::vector<ComPtr<IUnknown>> objects, const std::vector<CLSID>& pages,
                             const QString& caption, PropertyPageLookup lookup)
    : QDialog(parent), objects_(std::move(objects)), site_(makeComObject<FramePageSite>(this))
{
    setWindowTitle(caption);
    tabs_ = new QTabWidget(this);
    error_ = new QLabel(this);
    error_->setWordWrap(true);
    error_->hide();
    ok_ = new QPushButton(tr("OK"), this);
    cancel_ = new QPushButton(tr("Cancel"), this);
    // Alt+A is left to the pages, whose "&Autosize" and the like come first.
    apply_ = new QPushButton(tr("A&pply"), this);
    ok_->setDefault(true);
    apply_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &PropertyFrame::accept);
    connect(cancel_, &QPushButton::clicked, this, &PropertyFrame::reject);
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(error_);
    layout->addLayout(buttons);

    // The caller's lookup comes first, and createPropertyPage runs only when it gives nothing. A
    // page that cannot be created is logged and skipped.
    for (const CLSID& clsid : pages) {
        ComPtr<IPropertyPage> page = lookup ? lookup(clsid) : nullptr;
        ModuleHandle loaded;
        HRESULT hr = S_OK;
        if (!page) hr = createPropertyPage(clsid, page, loaded);
        if (failed(hr) || !page) {
            qCWarning(lcControl) << "no property page" << clsid.toString().c_str() << Qt::hex
                                 << static_cast<std::uint32_t>(hr);
            continue;
        }
        if (loaded) loadedLibraries_.push_back(loaded);

        PropPageInfo info;
        page->GetPageInfo(&info);
        auto* holder = new QWidget;
        holder->setMinimumSize(info.size);
        // The site and objects must be set before Activate, which loads the controls from the
        // objects. The holder has no parent until addTab adopts it.
        page->SetPageSite(site_.get());
        page->SetObjects(objects_);
        // A page that cannot build its window is unhooked and its holder deleted. pages_ therefore
        // gains exactly one entry per tab, and apply relies on this to match index i to a tab.
        if (failed(page->Activate(holder, QRect(QPoint(0, 0), info.size)))) {
            qCWarning(lcControl) << "property page" << clsid.toString().c_str() << "has no window";
            page->SetPageSite(nullptr);
            page->SetObjects({});
            delete holder;
            continue;
        }
        tabs_->addTab(holder, info.title);
        pages_.push_back(std::move(page));
    }
}

PropertyFrame::~PropertyFrame()
{
    // Detaching first keeps status changes that arrive during teardown away from the dying frame.
    site_->detach();
    for (const ComPtr<IPropertyPage>& page : pages_) {
        page->Deactivate();
        page->SetObjects({});
        page->SetPageSite(nullptr);
    }
    // Dropping the references here, before freeLibrary, lets the pages go while their code is
    // still loaded.
    pages_.clear();
    // The libraries go last: the pages' code lives in them.
    for (ModuleHandle library : loadedLibraries_) freeLibrary(library);
}

bool PropertyFrame::apply()
{
    QString problem;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        IPropertyPage* page = pages_[i].get();
        if (page->IsPageDirty() != S_OK) continue;
        const HRESULT hr = page->Apply();
        // Later pages are still applied after a failure, but only the first failure is shown and
        // its tab selected. The code is zero-padded to 8 hex digits, so 0x1 reads "00000001".
        if (failed(hr) && problem.isEmpty()) {
            problem = tr("The page \"%1\" could not be applied (error 0x%2).")
                          .arg(tabs_->tabText(static_cast<int>(i)))
                          .arg(static_cast<std::uint32_t>(hr), 8, 16, QLatin1Char('0'));
            tabs_->setCurrentIndex(static_cast<int>(i));
        }
    }
    error_->setText(problem);
    error_->setVisible(!problem.isEmpty());
    updateApplyButton();
    return problem.isEmpty();
}

void PropertyFrame::accept()
{
    if (apply()) QDialog::accept();
}

QString PropertyFrame::errorText() const
{
    return error_->text();
}

void PropertyFrame::updateApplyButton()
{
    bool dirty = false;
    // IsPageDirty gives S_OK when a page is dirty; S_FALSE or an error counts as clean.
    for (const ComPtr<IPropertyPage>& page : pages_) dirty = dirty || page->IsPageDirty() == S_OK;
    apply_->setEnabled(dirty);
}

int showPropertyFrame(QWidget* parent, std::vector<ComPtr<IUnknown>> objects, std::vector<CLSID> pages,
                      const QString& caption)
{
    // The frame lives on the stack, so closing exec also runs the teardown.
    PropertyFrame frame(parent, std::move(objects), pages, caption);
    return frame.exec();
}

} // namespace platform
