#pragma once

#include "platform/com/comptr.h"

#include <QByteArray>

#include <cstdint>

namespace platform {

// A sequential byte stream, as controls persist themselves to.
struct IStream : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{0000000C-0000-0000-C000-000000000046}");

    // Reads up to `size` bytes; *read (if given) says how many came. Reading
    // past the end is not an error: fewer bytes come.
    virtual HRESULT Read(void* buffer, std::uint32_t size, std::uint32_t* read) = 0;
    virtual HRESULT Write(const void* buffer, std::uint32_t size, std::uint32_t* written) = 0;
    // Moves to an absolute position; positions past the end are allowed for writing.
    virtual HRESULT Seek(std::uint64_t position) = 0;
    virtual std::uint64_t Position() = 0;
    virtual std::uint64_t Size() = 0;

protected:
    ~IStream() = default;
};

// A stream over bytes in memory.
ComPtr<IStream> createMemoryStream(QByteArray initial = {});
// The whole content of a memory stream made by createMemoryStream (or of any
// stream, read from its start; the position is put back).
QByteArray streamBytes(IStream* stream);

} // namespace platform
