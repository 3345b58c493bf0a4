/*
 * Fills the page's Value list with 0 to 13 and moves Value, Flag and Count between the dialog and
 * the page's fields. The Zero button resets the Count field to 0.
 */
#include "testpage.h"

#include "testcontrol_ids.h"

#include <QComboBox>
#include <QLineEdit>

using namespace platform;

namespace qvtestctl {

CTestCtlPage::CTestCtlPage() : COlePropertyPage(IDD_PROPPAGE_TESTCTL, IDS_TESTCTL_PPG_CAPTION) {}

void CTestCtlPage::OnInitDialog()
{
    if (auto* list = qobject_cast<QComboBox*>(GetDlgItem(IDC_VALUE))) {
        // Builds fourteen entries, 0 to 13. DDX_CBIndex stores the chosen index, so entry i stands
        // for Value i.
        for (int i = 0; i <= 13; ++i) list->addItem(QString::number(i));
    }
}

void CTestCtlPage::DoDataExchange(CDataExchange* dx)
{
    // Each field pairs a DDP_ call, naming the control's property, with a DDX_ call on the same
    // dialog control. DDP_PostProcessing comes after all of them.
    DDP_CBIndex(dx, IDC_VALUE, m_value, QStringLiteral("Value"));
    DDX_CBIndex(dx, IDC_VALUE, m_value);
    DDP_Check(dx, IDC_FLAG, m_flag, QStringLiteral("Flag"));
    DDX_Check(dx, IDC_FLAG, m_flag);
    DDP_Text(dx, IDC_COUNT, m_count, QStringLiteral("Count"));
    DDX_Text(dx, IDC_COUNT, m_count);
    DDP_PostProcessing(dx);
}

void CTestCtlPage::OnCommand(int id)
{
    if (id != IDC_ZERO) return;
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_COUNT))) {
        edit->setText(QStringLiteral("0"));
        markControlChanged(IDC_COUNT);
    }
}

} // namespace qvtestctl
