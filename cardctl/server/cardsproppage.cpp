#include "cardsproppage.h"

#include "qvcardsids.h"

#include "platform/module/modulestate.h"

#include <QComboBox>

#include <cstdio>
#include <cstring>
#include <string>

using namespace platform;

namespace qvcards {

namespace {

// Longest path the lists' type library is read from, terminating NUL included.
constexpr std::size_t maxPath = 260;
// Size of the buffer one list entry is formatted into, terminating NUL included.
constexpr std::size_t entryBufferSize = 256;

} // namespace

CCardsPropPage::CCardsPropPage()
    : COlePropertyPage(IDD_PROPPAGE_QVCARDS, IDS_QVCARDS_PPG_CAPTION), m_module(currentModuleState())
{
}

void CCardsPropPage::DoDataExchange(CDataExchange* dx)
{
    if (!dx->m_bSaveAndValidate) FillEnumCombos();
    DDP_CBIndex(dx, IDC_CARDBACK, m_cardBack, QStringLiteral("CardBack"));
    DDX_CBIndex(dx, IDC_CARDBACK, m_cardBack);
    DDP_CBIndex(dx, IDC_SUIT, m_suit, QStringLiteral("Suit"));
    DDX_CBIndex(dx, IDC_SUIT, m_suit);
    DDP_CBIndex(dx, IDC_VALUE, m_value, QStringLiteral("Value"));
    DDX_CBIndex(dx, IDC_VALUE, m_value);
    DDP_Check(dx, IDC_AUTOSIZE, m_autosize, QStringLiteral("Autosize"));
    DDX_Check(dx, IDC_AUTOSIZE, m_autosize);
    DDP_PostProcessing(dx);
}

void CCardsPropPage::OnCommand(int id)
{
    if (id == IDC_ABOUT) OnAbout();
}

void CCardsPropPage::FillEnumCombos()
{
    // The library's own file, in a path buffer of the classic size: a longer
    // path is cut and then simply fails to load.
    char path[maxPath] = {};
    const std::string file = moduleFileName(m_module.instance()).string();
    std::strncpy(path, file.c_str(), maxPath - 1);

    ComPtr<ITypeLib> lib;
    if (failed(loadTypeLib(QString::fromLocal8Bit(path), lib.put())) || !lib) return;

    struct Target {
        const char* name;
        int list;
    };
    static constexpr Target targets[] = {
        {"enumSuit", IDC_SUIT}, {"enumCardBack", IDC_CARDBACK}, {"enumValue", IDC_VALUE}};

    int handled = 0;
    const std::uint32_t count = lib->GetTypeInfoCount();
    for (std::uint32_t index = 0; index < count && handled < 3; ++index) {
        Documentation doc;
        if (failed(lib->GetDocumentation(std::int32_t(index), &doc))) continue;
        for (const Target& target : targets) {
            if (doc.name != QLatin1String(target.name)) continue; // case-sensitive
            ComPtr<ITypeInfo> info;
            if (succeeded(lib->GetTypeInfo(index, info.put())) && info) FillComboFromEnum(target.list, info.get());
            ++handled;
            break;
        }
    }
}

void CCardsPropPage::FillComboFromEnum(int id, ITypeInfo* enumeration)
{
    auto* list = qobject_cast<QComboBox*>(GetDlgItem(id));
    if (!list || !enumeration || list->count() > 0) return;
    list->clear();

    TypeAttr attr;
    if (failed(enumeration->GetTypeAttr(&attr))) return;
    for (std::uint32_t i = 0; i < attr.cVars; ++i) {
        VarDesc desc;
        if (failed(enumeration->GetVarDesc(i, &desc))) continue;
        Variant value;
        if (failed(desc.value.convertTo(VT_I4, value))) continue;
        Documentation doc;
        enumeration->GetDocumentation(desc.memid, &doc);
        const QByteArray text = doc.docString.toUtf8();

        // Bounded: an overlong help string is cut, never written past the buffer.
        char entry[entryBufferSize];
        std::snprintf(entry, sizeof entry, "%ld - %s", long(value.i4()), text.constData());
        list->addItem(QString::fromUtf8(entry));
    }
}

} // namespace qvcards
