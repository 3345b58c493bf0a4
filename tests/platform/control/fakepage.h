#pragma once

// A property page for page and frame tests, over dialog 100 and caption
// string 100 of the test program.

#include "platform/control/pages/propertypage.h"

#include <QComboBox>

#include <vector>

namespace testing_control {

using namespace platform;

namespace fakepage {
enum { IDC_VALUE = 202, IDC_FLAG = 211, IDC_COUNT = 205, IDC_ABOUT = 212 };
} // namespace fakepage

// A page over dialog 100 and caption string 100 of this program: Value from
// the list, Flag from the check box, Count from the edit field.
class TestPage final : public COlePropertyPage {
    enum { IDC_VALUE = fakepage::IDC_VALUE, IDC_FLAG = fakepage::IDC_FLAG, IDC_COUNT = fakepage::IDC_COUNT };

public:
    explicit TestPage(int dialogId = 100) : COlePropertyPage(dialogId, 100) {}

    std::int32_t m_value = -1;
    BOOL m_flag = 0;
    std::int32_t m_count = 0;
    std::vector<int> commands;

protected:
    ~TestPage() override = default;

    void OnInitDialog() override
    {
        auto* list = qobject_cast<QComboBox*>(GetDlgItem(IDC_VALUE));
        for (int i = 0; i <= 15; ++i) list->addItem(QString::number(i));
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDP_CBIndex(dx, IDC_VALUE, m_value, QStringLiteral("Value"));
        DDX_CBIndex(dx, IDC_VALUE, m_value);
        DDP_Check(dx, IDC_FLAG, m_flag, QStringLiteral("Flag"));
        DDX_Check(dx, IDC_FLAG, m_flag);
        DDP_Text(dx, IDC_COUNT, m_count, QStringLiteral("Count"));
        DDX_Text(dx, IDC_COUNT, m_count);
        DDP_PostProcessing(dx);
    }
    void OnCommand(int id) override { commands.push_back(id); }
};

} // namespace testing_control
