#pragma once

#include "stream.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace platform {

// The failure of a read that finds fewer bytes than it needs, or data that
// cannot be what it claims to be: an archive error.
constexpr HRESULT ARCHIVE_E_READ = STG_E_READFAULT;

// Little-endian fields on a stream, as controls lay out their stored
// properties: 1-, 2- and 4-byte integers, 16-byte GUIDs (the 32-bit, the two
// 16-bit and the eight single-byte fields, in that order) and raw bytes.
//
// Each call returns its result; the first failure is also kept in status(),
// so a run of calls can be checked once at its end. Calls after a failure are
// still carried out.
class ArchiveWriter {
public:
    explicit ArchiveWriter(IStream* stream) : stream_(stream) {}

    HRESULT writeU8(std::uint8_t v);
    HRESULT writeU16(std::uint16_t v);
    HRESULT writeI16(std::int16_t v) { return writeU16(static_cast<std::uint16_t>(v)); }
    HRESULT writeU32(std::uint32_t v);
    HRESULT writeI32(std::int32_t v) { return writeU32(static_cast<std::uint32_t>(v)); }
    HRESULT writeGuid(const Guid& v);
    // A short write is STG_E_WRITEFAULT; the stream's own failure is passed on.
    HRESULT writeBytes(const void* data, std::uint32_t size);
    HRESULT writeBytes(QByteArrayView data);

    HRESULT status() const { return status_; }
    IStream* stream() const { return stream_.get(); }

private:
    HRESULT note(HRESULT hr);

    ComPtr<IStream> stream_;
    HRESULT status_ = S_OK;
};

// The reading side. A read that finds fewer bytes than it needs is
// ARCHIVE_E_READ and leaves its target unchanged (a raw buffer may hold the
// bytes that did come).
class ArchiveReader {
public:
    // Largest block readBytes() hands out unless told otherwise.
    static constexpr std::uint32_t defaultBlockLimit = 64u << 20;

    explicit ArchiveReader(IStream* stream) : stream_(stream) {}

    HRESULT readU8(std::uint8_t& v);
    HRESULT readU16(std::uint16_t& v);
    HRESULT readI16(std::int16_t& v);
    HRESULT readU32(std::uint32_t& v);
    HRESULT readI32(std::int32_t& v);
    HRESULT readGuid(Guid& v);
    HRESULT readBytes(void* buffer, std::uint32_t size);
    // A block of `size` bytes. A size beyond `limit` or beyond what the
    // stream has left is ARCHIVE_E_READ before anything is allocated or read.
    HRESULT readBytes(std::uint32_t size, QByteArray& out, std::uint32_t limit = defaultBlockLimit);

    // Bytes between the position and the end of the stream.
    std::uint64_t remaining() const;

    HRESULT status() const { return status_; }
    IStream* stream() const { return stream_.get(); }

private:
    HRESULT note(HRESULT hr);

    ComPtr<IStream> stream_;
    HRESULT status_ = S_OK;
};

} // namespace platform
