#pragma once

// A host's stream that fills up: it takes the first `room` bytes written to
// it and refuses the rest with STG_E_MEDIUMFULL, as a full disk does, keeping
// what it took. Reading gives nothing.

#include "platform/automation/stream.h"
#include "platform/com/comobject.h"

#include <QByteArray>

#include <algorithm>

namespace testing_support {

class FullStream final : public platform::ComObject<platform::IStream> {
public:
    explicit FullStream(std::uint32_t room) : room_(room) {}

    // The bytes the stream took before it refused.
    const QByteArray& taken() const { return taken_; }

    platform::HRESULT Read(void*, std::uint32_t, std::uint32_t* read) override
    {
        if (read) *read = 0;
        return platform::S_OK;
    }
    platform::HRESULT Write(const void* buffer, std::uint32_t size, std::uint32_t* written) override
    {
        const std::uint32_t take = std::min(size, room_);
        taken_.append(static_cast<const char*>(buffer), take);
        room_ -= take;
        if (written) *written = take;
        return take == size ? platform::S_OK : platform::STG_E_MEDIUMFULL;
    }
    platform::HRESULT Seek(std::uint64_t) override { return platform::S_OK; }
    std::uint64_t Position() override { return std::uint64_t(taken_.size()); }
    std::uint64_t Size() override { return std::uint64_t(taken_.size()); }

private:
    ~FullStream() override = default;
    std::uint32_t room_;
    QByteArray taken_;
};

} // namespace testing_support
