#pragma once

#include "platform/control/pages/propertypage.h"

namespace qvtestctl {

// The test control's "General" page: Value from a list, Flag from a check
// box, Count from an edit field, and a button that zeroes the Count field.
class CTestCtlPage : public platform::COlePropertyPage {
public:
    CTestCtlPage();

protected:
    ~CTestCtlPage() override = default;

    void DoDataExchange(platform::CDataExchange* dx) override;
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    std::int32_t m_value = -1;
    platform::BOOL m_flag = 0;
    std::int32_t m_count = 0;
};

} // namespace qvtestctl
