/*
 * Reads and writes little-endian integers, GUIDs and raw byte blocks on an IStream, and each typed
 * call reduces to one raw byte transfer through writeBytes or readBytes. Both sides send every
 * result through note(), which keeps only the first failure in status_, so later calls still run
 * but cannot overwrite the earlier error. The integer and GUID reads decode from a local buffer
 * and fill their target only on success. The block read checks its size against a limit and
 * against remaining() before touching the stream, then grows its buffer in 64 KiB pieces.
 */
#include "archive.h"

#include <algorithm>

namespace platform {

namespace {

// Stores the low `bytes` bytes of v, lowest first: v = 0x1234 with bytes 2 gives 0x34, 0x12.
void putLe(unsigned char* out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Inverse of putLe: the bytes 0x34, 0x12 give 0x1234; callers pass at most 4 bytes, which fill the
// 32-bit result.
std::uint32_t getLe(const unsigned char* in, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint32_t(in[i]) << (8 * i);
    return v;
}

} // namespace

// Records hr only when it is the first failure; a later success never clears it, and hr is
// returned unchanged either way.
HRESULT ArchiveWriter::note(HRESULT hr)
{
    if (failed(hr) && succeeded(status_)) status_ = hr;
    return hr;
}

HRESULT ArchiveWriter::writeBytes(const void* data, std::uint32_t size)
{
    // A writer without a stream fails every write with E_POINTER, even an empty one, and records
    // it in status.
    if (!stream_) return note(E_POINTER);
    // An empty write never reaches the stream, so it can neither fail nor change status.
    if (size == 0) return S_OK;
    std::uint32_t written = 0;
    const HRESULT hr = stream_->Write(data, size, &written);
    if (failed(hr)) return note(hr);
    // A stream that reports success but accepts fewer bytes than asked still counts as
    // STG_E_WRITEFAULT.
    return note(written == size ? S_OK : STG_E_WRITEFAULT);
}

HRESULT ArchiveWriter::writeBytes(QByteArrayView data)
{
    // A view too long for a 32-bit size fails before anything is written, so the cast below never
    // shortens it.
    if (data.size() > qsizetype(UINT32_MAX)) return note(STG_E_WRITEFAULT);
    return writeBytes(data.data(), static_cast<std::uint32_t>(data.size()));
}

HRESULT ArchiveWriter::writeU8(std::uint8_t v)
{
    return writeBytes(&v, 1);
}

HRESULT ArchiveWriter::writeU16(std::uint16_t v)
{
    unsigned char b[2];
    putLe(b, v, 2);
    return writeBytes(b, 2);
}

HRESULT ArchiveWriter::writeU32(std::uint32_t v)
{
    unsigned char b[4];
    putLe(b, v, 4);
    return writeBytes(b, 4);
}

// The three integers are little-endian and data4 is copied byte for byte, and all 16 bytes go out
// in a single write.
HRESULT ArchiveWriter::writeGuid(const Guid& v)
{
    unsigned char b[16];
    putLe(b, v.data1, 4);
    putLe(b + 4, v.data2, 2);
    putLe(b + 6, v.data3, 2);
    std::copy(v.data4.begin(), v.data4.end(), b + 8);
    return writeBytes(b, 16);
}

HRESULT ArchiveReader::note(HRESULT hr)
{
    if (failed(hr) && succeeded(status_)) status_ = hr;
    return hr;
}

// Zero with no stream, and zero rather than a wrapped-around value when the position lies past the
// end.
std::uint64_t ArchiveReader::remaining() const
{
    if (!stream_) return 0;
    const std::uint64_t size = stream_->Size();
    const std::uint64_t pos = stream_->Position();
    return pos < size ? size - pos : 0;
}

HRESULT ArchiveReader::readBytes(void* buffer, std::uint32_t size)
{
    if (!stream_) return note(E_POINTER);
    if (size == 0) return S_OK;
    std::uint32_t got = 0;
    const HRESULT hr = stream_->Read(buffer, size, &got);
    // Any stream failure is reported as ARCHIVE_E_READ rather than the stream's own code, unlike
    // the writer, which passes that code on.
    if (failed(hr)) return note(ARCHIVE_E_READ);
    return note(got == size ? S_OK : ARCHIVE_E_READ);
}

HRESULT ArchiveReader::readBytes(std::uint32_t size, QByteArray& out, std::uint32_t limit)
{
    if (!stream_) return note(E_POINTER);
    // Both checks come before any allocation: a 100 MiB request fails at once against the default
    // 64 MiB limit, and so does a 10-byte request when 4 bytes remain.
    if (size > limit || size > remaining()) return note(ARCHIVE_E_READ);
    // Read in pieces, so a stream that claims more than it delivers cannot
    // make us allocate for what never comes.
    constexpr std::uint32_t piece = 1u << 16;
    QByteArray block;
    while (std::uint32_t(block.size()) < size) {
        // Each round asks for at most 64 KiB: a 150000-byte block is read as 65536, 65536, then
        // 18928 bytes.
        const std::uint32_t want = std::min(piece, size - std::uint32_t(block.size()));
        const qsizetype at = block.size();
        // The buffer grows only by the piece about to be read, so memory follows what the stream
        // has actually delivered.
        block.resize(at + want);
        std::uint32_t got = 0;
        const HRESULT hr = stream_->Read(block.data() + at, want, &got);
        // A short or failed piece ends the read; `out` keeps its old contents, because only a
        // complete block is moved into it.
        if (failed(hr) || got != want) return note(ARCHIVE_E_READ);
    }
    out = std::move(block);
    return S_OK;
}

HRESULT ArchiveReader::readU8(std::uint8_t& v)
{
    std::uint8_t b;
    const HRESULT hr = readBytes(&b, 1);
    // The target is written only on success, as in every reader below.
    if (succeeded(hr)) v = b;
    return hr;
}

HRESULT ArchiveReader::readU16(std::uint16_t& v)
{
    unsigned char b[2];
    const HRESULT hr = readBytes(b, 2);
    if (succeeded(hr)) v = static_cast<std::uint16_t>(getLe(b, 2));
    return hr;
}

HRESULT ArchiveReader::readI16(std::int16_t& v)
{
    std::uint16_t u;
    const HRESULT hr = readU16(u);
    // The same 16 bits are reinterpreted as signed, so 0xFFFF reads as -1.
    if (succeeded(hr)) v = static_cast<std::int16_t>(u);
    return hr;
}

HRESULT ArchiveReader::readU32(std::uint32_t& v)
{
    unsigned char b[4];
    const HRESULT hr = readBytes(b, 4);
    if (succeeded(hr)) v = getLe(b, 4);
    return hr;
}

HRESULT ArchiveReader::readI32(std::int32_t& v)
{
    std::uint32_t u;
    const HRESULT hr = readU32(u);
    if (succeeded(hr)) v = static_cast<std::int32_t>(u);
    return hr;
}

HRESULT ArchiveReader::readGuid(Guid& v)
{
    unsigned char b[16];
    const HRESULT hr = readBytes(b, 16);
    // On failure v is left untouched, although the local buffer may hold part of a read.
    if (failed(hr)) return hr;
    v.data1 = getLe(b, 4);
    v.data2 = static_cast<std::uint16_t>(getLe(b + 4, 2));
    v.data3 = static_cast<std::uint16_t>(getLe(b + 6, 2));
    std::copy(b + 8, b + 16, v.data4.begin());
    return S_OK;
}

} // namespace platform
