/*
 * Carries out the stream side of a control's property exchange. One CPropExchange holds the mode,
 * an archive reader or writer over the stream, the first stream failure and whether a load has run
 * out of data. Every PX_ routine goes through exchangeBytes, which reports Exchanged, Defaulted or
 * Failed. The integer helpers lay values out little-endian and take the default when a load finds
 * no bytes. A picture writes a flag byte and its class id, then has the picture object save or
 * load its own form directly on px.stream(), and reports failures through noteFailure.
 */
#include "propexchange.h"

#include "platform/control/server/controllog.h"

#include <QByteArray>

namespace platform {

// A null stream for Save or Load ends the exchange at once with E_POINTER. Each later Save call
// then fails at the status check, and each Load call reports Failed. Reset needs no stream and
// builds neither a reader nor a writer.
CPropExchange::CPropExchange(PropExchangeMode mode, IStream* stream) : mode_(mode), stream_(stream)
{
    if (mode_ == PropExchangeMode::Reset) return;
    if (!stream_) {
        status_ = E_POINTER;
        ended_ = true;
    } else if (mode_ == PropExchangeMode::Save) {
        writer_.emplace(stream_);
    } else {
        reader_.emplace(stream_);
    }
}

CPropExchange::Outcome CPropExchange::exchangeBytes(void* data, std::uint32_t size)
{
    switch (mode_) {
    case PropExchangeMode::Reset: return Outcome::Defaulted;
    case PropExchangeMode::Save: {
        // Once a write has failed, every later property is refused, so nothing is written after a
        // gap.
        if (failed(status_)) return Outcome::Failed;
        const HRESULT hr = writer_->writeBytes(data, size);
        if (failed(hr)) {
            status_ = hr;
            return Outcome::Failed;
        }
        return Outcome::Exchanged;
    }
    case PropExchangeMode::Load: {
        // Once a load has ended, nothing more is read. A recorded failure keeps reporting Failed,
        // while a plain end keeps reporting Defaulted, so the remaining properties take their
        // defaults.
        if (ended_) return failed(status_) ? Outcome::Failed : Outcome::Defaulted;
        // Fewer bytes than asked for means the stored data ends here; found
        // out before anything is read, so `data` keeps its value.
        if (reader_->remaining() < size) {
            ended_ = true;
            return Outcome::Defaulted;
        }
        const HRESULT hr = reader_->readBytes(data, size);
        if (failed(hr)) {
            status_ = hr;
            ended_ = true;
            return Outcome::Failed;
        }
        return Outcome::Exchanged;
    }
    }
    // Reached only when mode_ holds none of the three enumerators.
    return Outcome::Failed;
}

void CPropExchange::noteFailure(HRESULT hr)
{
    // Only the first failure is kept. A success code changes no status, but it still ends a load.
    if (failed(hr) && !failed(status_)) status_ = hr;
    if (mode_ == PropExchangeMode::Load) ended_ = true;
}

bool CPropExchange::exchangeUInt8(std::uint8_t& value, std::uint8_t defaultValue)
{
    // Starts from the current value so that a save writes it. A Reset gets Defaulted and, because
    // IsLoading is true for it, takes defaultValue.
    std::uint8_t byte = value;
    const Outcome outcome = exchangeBytes(&byte, 1);
    if (outcome == Outcome::Failed) return false;
    if (IsLoading()) value = outcome == Outcome::Exchanged ? byte : defaultValue;
    return true;
}

bool CPropExchange::exchangeUInt16(std::uint16_t& value, std::uint16_t defaultValue)
{
    // For example, 0x1234 is written as the bytes 0x34, 0x12, and reading them back gives 0x34 |
    // 0x12 << 8 = 0x1234.
    std::uint8_t bytes[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
    const Outcome outcome = exchangeBytes(bytes, 2);
    if (outcome == Outcome::Failed) return false;
    if (IsLoading()) value = outcome == Outcome::Exchanged ? std::uint16_t(bytes[0] | bytes[1] << 8) : defaultValue;
    return true;
}

bool CPropExchange::exchangeUInt32(std::uint32_t& value, std::uint32_t defaultValue)
{
    // For example, 0x01020304 is stored as the bytes 04 03 02 01.
    std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                             std::uint8_t(value >> 24)};
    const Outcome outcome = exchangeBytes(bytes, 4);
    if (outcome == Outcome::Failed) return false;
    if (IsLoading())
        value = outcome == Outcome::Exchanged ? std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8
                | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24
                                              : defaultValue;
    return true;
}

bool CPropExchange::ExchangeVersion(std::uint32_t& versionLoaded, std::uint32_t versionDefault, bool convert)
{
    // With convert set, a save writes versionDefault whatever was loaded: loaded 1 with default 2
    // saves 2. A stream with no version loads as versionDefault.
    std::uint32_t version = convert ? versionDefault : versionLoaded;
    if (!exchangeUInt32(version, versionDefault)) return false;
    if (IsLoading()) versionLoaded = version;
    return true;
}

bool PX_Bool(CPropExchange& px, const char*, bool& value, bool defaultValue)
{
    std::uint8_t byte = value ? 1 : 0;
    if (!px.exchangeUInt8(byte, defaultValue ? 1 : 0)) return false;
    if (px.IsLoading()) value = byte != 0;
    return true;
}

bool PX_Bool(CPropExchange& px, const char*, std::int32_t& value, std::int32_t defaultValue)
{
    // Only the low byte is saved, so 0x101 is stored as 0x01. On load the byte is kept as read, so
    // a stored 2 loads as 2 rather than 1.
    std::uint8_t byte = std::uint8_t(value & 0xFF);
    const auto outcome = px.exchangeBytes(&byte, 1);
    if (outcome == CPropExchange::Outcome::Failed) return false;
    if (px.IsLoading()) value = outcome == CPropExchange::Outcome::Exchanged ? std::int32_t(byte) : defaultValue;
    return true;
}

bool PX_Short(CPropExchange& px, const char*, std::int16_t& value, std::int16_t defaultValue)
{
    // The sign travels through the unsigned form: -1 is stored as FF FF and read back as -1.
    auto bits = std::uint16_t(value);
    if (!px.exchangeUInt16(bits, std::uint16_t(defaultValue))) return false;
    if (px.IsLoading()) value = std::int16_t(bits);
    return true;
}

bool PX_Long(CPropExchange& px, const char*, std::int32_t& value, std::int32_t defaultValue)
{
    auto bits = std::uint32_t(value);
    if (!px.exchangeUInt32(bits, std::uint32_t(defaultValue))) return false;
    if (px.IsLoading()) value = std::int32_t(bits);
    return true;
}

QByteArray guidBytes(const Guid& guid)
{
    QByteArray bytes;
    bytes.reserve(16);
    // data1, data2 and data3 are written low byte first, then data4's eight bytes as they are, 16
    // bytes in all. guidFromBytes reads the same layout back.
    for (int i = 0; i < 4; ++i) bytes.append(char(guid.data1 >> (8 * i)));
    for (int i = 0; i < 2; ++i) bytes.append(char(guid.data2 >> (8 * i)));
    for (int i = 0; i < 2; ++i) bytes.append(char(guid.data3 >> (8 * i)));
    for (auto b : guid.data4) bytes.append(char(b));
    return bytes;
}

namespace {

// The first byte of each stored picture property; a load rejects any other value.
constexpr std::uint8_t pictureAbsent = 0xFF;
constexpr std::uint8_t picturePresent = 0x00;

// The inverse of guidBytes; `b` must point to at least 16 bytes.
Guid guidFromBytes(const std::uint8_t* b)
{
    Guid g;
    g.data1 = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    g.data2 = std::uint16_t(b[4] | b[5] << 8);
    g.data3 = std::uint16_t(b[6] | b[7] << 8);
    for (int i = 0; i < 8; ++i) g.data4[std::size_t(i)] = b[8 + i];
    return g;
}

// Writes the flag, the class id and the picture's own form. A picture object,
// an empty one included, is stored in full; the flag alone (0xFF) stands for
// no picture object. A picture object that cannot save itself fails the save
// as a failing stream does: written as no picture, it would be lost while the
// host was told all went well. Nothing here touches the holder: a failed save
// leaves the control's pictures as they were and reports the failure through
// status().
bool savePicture(CPropExchange& px, const char* name, IPicture* picture)
{
    // No picture object writes only the flag byte.
    if (!picture) {
        std::uint8_t flag = pictureAbsent;
        return px.exchangeBytes(&flag, 1) == CPropExchange::Outcome::Exchanged;
    }
    ComPtr<IPersistStream> persist;
    const HRESULT queried = picture->QueryInterface(IPersistStream::iid, persist.putVoid());
    if (!persist) {
        qCWarning(lcControl) << "picture property" << name << "holds a picture object that cannot save itself";
        // E_NOINTERFACE is reported when the query claimed success but gave no interface.
        px.noteFailure(failed(queried) ? queried : E_NOINTERFACE);
        return false;
    }
    CLSID clsid;
    // The class id is fetched before any byte is written, so a failure here leaves no partial
    // picture in the stream.
    const HRESULT idResult = persist->GetClassID(&clsid);
    if (failed(idResult)) {
        px.noteFailure(idResult);
        return false;
    }
    std::uint8_t flag = picturePresent;
    if (px.exchangeBytes(&flag, 1) != CPropExchange::Outcome::Exchanged) return false;
    QByteArray id = guidBytes(clsid);
    if (px.exchangeBytes(id.data(), std::uint32_t(id.size())) != CPropExchange::Outcome::Exchanged) return false;
    // The picture writes its own form to the stream right after the flag and the 16-byte id.
    const HRESULT saved = persist->Save(px.stream(), false);
    if (failed(saved)) {
        qCWarning(lcControl) << "picture property" << name << "failed to save";
        px.noteFailure(saved);
        return false;
    }
    return true;
}

bool loadPicture(CPropExchange& px, const char* name, PictureHolder& holder)
{
    // The holder is cleared first, so every early return below leaves it without a picture.
    holder.setPicture(nullptr);
    std::uint8_t flag = 0;
    switch (px.exchangeBytes(&flag, 1)) {
    case CPropExchange::Outcome::Failed: return false;
    // The stream ran out before this property: no picture, and the load still counts as
    // successful.
    case CPropExchange::Outcome::Defaulted: return true;
    case CPropExchange::Outcome::Exchanged: break;
    }
    if (flag == pictureAbsent) return true;
    if (flag != picturePresent) {
        qCWarning(lcControl) << "picture property" << name << "has an unknown flag" << flag;
        return false;
    }
    std::uint8_t id[16];
    if (px.exchangeBytes(id, sizeof id) != CPropExchange::Outcome::Exchanged) {
        qCWarning(lcControl) << "picture property" << name << "ends inside its class id";
        return false;
    }
    // Only the standard picture class can be rebuilt here.
    if (guidFromBytes(id) != CLSID_StdPicture) {
        qCWarning(lcControl) << "picture property" << name << "is of an unknown class"
                             << guidFromBytes(id).toString().c_str();
        return false;
    }
    // The data is loaded into a fresh empty picture, and the holder receives it only after that
    // load succeeds.
    ComPtr<IPicture> picture = createEmptyPicture();
    ComPtr<IPersistStream> persist = picture ? picture.query<IPersistStream>() : ComPtr<IPersistStream>();
    if (!persist) return false;
    // A refused load is not passed to noteFailure, so status() stays unchanged and later
    // properties are still read from the stream.
    if (failed(persist->Load(px.stream()))) {
        qCWarning(lcControl) << "picture property" << name << "holds damaged picture data";
        return false;
    }
    holder.setPicture(picture.get());
    return true;
}

} // namespace

bool PX_Picture(CPropExchange& px, const char* name, PictureHolder& holder)
{
    switch (px.mode()) {
    // Reset clears the holder without touching the stream.
    case PropExchangeMode::Reset: holder.setPicture(nullptr); return true;
    case PropExchangeMode::Save: return savePicture(px, name, holder.picture());
    case PropExchangeMode::Load: return loadPicture(px, name, holder);
    }
    return false;
}

} // namespace platform
