#pragma once

#include "propertypage.h"

#include "platform/automation/picture.h"

#include <functional>

namespace platform {

// The platform's stock page for picture properties (CLSID_CPicturePropPage).
// It lists the picture properties of the first edited object (from its type
// information: properties of type "Picture", or unknown-typed properties that
// hold a picture), shows the chosen one, lets the user pick a picture file
// ("Browse...") or clear it ("Clear"), and on Apply writes each property the
// user changed to every edited object, as a VT_UNKNOWN picture.
class CPicturePropPage : public COlePropertyPage {
public:
    enum ControlId { IDC_PROPERTIES = 1, IDC_PREVIEW = 2, IDC_BROWSE = 3, IDC_CLEAR = 4 };

    CPicturePropPage();

    // Asks the user for a picture file; an empty result means "cancelled".
    // Replaceable so that tests need no file dialog.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static void setFileChooser(FileChooser chooser);

    // The listed picture properties, in type-information order.
    QStringList propertyNames() const;

protected:
    ~CPicturePropPage() override = default;

    void OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCommand(int id) override;

private:
    struct Entry {
        QString name;
        ComPtr<IPicture> picture;
        bool changed = false;
    };

    void loadEntries();
    void showPreview();
    void choose(ComPtr<IPicture> picture);
    Entry* selected();

    std::vector<Entry> entries_;
};

// A new stock page for `clsid`, or null when the platform has none of that class.
ComPtr<IPropertyPage> createStockPropertyPage(const CLSID& clsid);

} // namespace platform
