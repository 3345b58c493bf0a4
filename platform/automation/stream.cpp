/*
 * Serves IStream from one reference-counted object that holds a byte array and a read/write
 * position. Reads copy from the position and stop at the end, writes overwrite or extend the
 * array, and Seek only moves the position. streamBytes reads any stream whole from offset zero and
 * puts its position back afterwards.
 */
#include "stream.h"

#include "platform/com/comobject.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// A memory stream never grows beyond this: a stray seek far past the end
// followed by a write must not turn into a huge allocation.
constexpr std::uint64_t maxMemoryStreamSize = std::uint64_t(1) << 30;

class MemoryStream final : public ComObject<IStream> {
public:
    explicit MemoryStream(QByteArray initial) : data_(std::move(initial)) {}

    HRESULT Read(void* buffer, std::uint32_t size, std::uint32_t* read) override
    {
        if (read) *read = 0;
        if (size > 0 && !buffer) return E_POINTER;
        const std::uint64_t end = std::uint64_t(data_.size());
        // A position past the end, left there by Seek, reads zero bytes and still returns S_OK, so
        // callers learn of the end through *read, not through the result.
        const std::uint64_t available = position_ < end ? end - position_ : 0;
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, available));
        if (n > 0) std::memcpy(buffer, data_.constData() + position_, n);
        position_ += n;
        if (read) *read = n;
        return S_OK;
    }

    HRESULT Write(const void* buffer, std::uint32_t size, std::uint32_t* written) override
    {
        if (written) *written = 0;
        if (size == 0) return S_OK;
        if (!buffer) return E_POINTER;
        const std::uint64_t end = position_ + size;
        if (end > maxMemoryStreamSize) return STG_E_MEDIUMFULL;
        // Growing fills any gap between the old end and the position with zero bytes; e.g. a
        // 10-byte array, Seek(16), then a 4-byte write gives 20 bytes with bytes 10 to 15 zero.
        if (end > std::uint64_t(data_.size())) data_.resize(qsizetype(end), '\0');
        std::memcpy(data_.data() + position_, buffer, size);
        position_ = end;
        if (written) *written = size;
        return S_OK;
    }

    HRESULT Seek(std::uint64_t position) override
    {
        // No bound is checked here; Read and Write each cope with a position past the end.
        position_ = position;
        return S_OK;
    }

    std::uint64_t Position() override { return position_; }
    std::uint64_t Size() override { return std::uint64_t(data_.size()); }

private:
    ~MemoryStream() override = default;

    QByteArray data_;
    std::uint64_t position_ = 0;
};

} // namespace

ComPtr<IStream> createMemoryStream(QByteArray initial)
{
    return makeComObject<MemoryStream>(std::move(initial));
}

QByteArray streamBytes(IStream* stream)
{
    if (!stream) return {};
    const std::uint64_t position = stream->Position();
    // Capped at the memory stream limit, so a stream that reports a larger size never makes this
    // ask for more than 1 GiB.
    const std::uint64_t size = std::min(stream->Size(), maxMemoryStreamSize);
    QByteArray out;
    if (failed(stream->Seek(0))) return {};
    out.resize(qsizetype(size));
    std::uint32_t got = 0;
    stream->Read(out.data(), static_cast<std::uint32_t>(size), &got);
    // Keeps only what Read delivered, so a short read gives fewer bytes rather than trailing
    // zeros.
    out.truncate(got);
    stream->Seek(position);
    return out;
}

} // namespace platform
