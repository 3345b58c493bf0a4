#pragma once

#include "platform/automation/picture.h"
#include "platform/control/olecontrol.h"

namespace qvtestctl {

// The test control: a box in its background colour showing its Value, with
// the properties, method and events of testcontrol_ids.h, persisted as
// version 1.0: extent, stock properties, Value, Flag, Count, Picture.
class CTestCtl : public platform::COleControl {
public:
    CTestCtl();

    platform::HRESULT GetMiscStatus(std::uint32_t* status) override;
    platform::HRESULT GetClassID(platform::CLSID* clsid) override;

protected:
    ~CTestCtl() override;

    int GetUserTypeNameID() const override;
    void OnDraw(QPainter& painter, const QRect& bounds, const QRect& invalid) override;
    void DoPropExchange(platform::CPropExchange& px) override;
    std::vector<platform::CLSID> GetPropertyPageIds() override;

private:
    void setValue(std::int16_t value);

    std::int16_t value_ = 0;
    bool flag_ = false;
    std::int32_t count_ = 0;
    platform::PictureHolder picture_;
};

} // namespace qvtestctl
