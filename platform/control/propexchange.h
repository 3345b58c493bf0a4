#pragma once

#include "platform/automation/archive.h"
#include "platform/automation/picture.h"
#include "platform/automation/stream.h"

#include <cstdint>
#include <optional>

namespace platform {

// What a property exchange does with the properties it is given.
enum class PropExchangeMode {
    Save,  // writes each property to the stream
    Load,  // reads each property from the stream; missing ones take their defaults
    Reset, // gives each property its default
};

// One run of a control's property exchange: the same routine (the control's
// DoPropExchange) saves, loads and resets, calling PX_... for each property
// in a fixed order. In the stream the properties follow each other without
// names, little-endian: a BOOL as 1 byte, 16-bit integers as 2, 32-bit as 4,
// a picture as a flag byte followed, when it holds one, by the picture
// object's class id and its own saved form.
//
// Loading never reads past the stream's end: a property whose bytes are
// missing, and every property after it, takes its default, so stored data
// written before a property was added still loads.
class CPropExchange {
public:
    // `stream` is needed for Save and Load; Reset reads and writes nothing.
    explicit CPropExchange(PropExchangeMode mode, IStream* stream = nullptr);
    CPropExchange(const CPropExchange&) = delete;
    CPropExchange& operator=(const CPropExchange&) = delete;

    PropExchangeMode mode() const { return mode_; }
    // True when the exchange writes into the control: loading, and resetting.
    bool IsLoading() const { return mode_ != PropExchangeMode::Save; }

    // Exchanges the version number of the stored data. Loading stores the
    // version read in `versionLoaded` (`versionDefault` when the stream has
    // none); saving writes `versionDefault` when `convert` is set, so that
    // data of an older version is saved in the current form, and
    // `versionLoaded` otherwise; resetting gives `versionDefault`.
    bool ExchangeVersion(std::uint32_t& versionLoaded, std::uint32_t versionDefault, bool convert = true);

    // The first failure of the underlying stream (a read or write that the
    // stream itself refused, or an object that could not save its own form
    // into it); S_OK while there is none. Missing bytes at the end of a
    // stream and damaged picture data are not stream failures.
    HRESULT status() const { return status_; }

    // Records a failure of a property that reads or writes the stream on its
    // own (a picture saving itself); the first failure is kept. After it a
    // save writes nothing more and a load reads nothing more.
    void noteFailure(HRESULT hr);

    // Whether a load has run out of data (or given up on the rest of the
    // stream as unreadable): every property from here on takes its default.
    bool atEnd() const { return ended_; }

    // Gives up on the rest of a stream being loaded, for data that cannot be
    // followed (a field this platform cannot size). Later properties take
    // their defaults.
    void abandonStream() { ended_ = true; }

    // The low-level step every PX_... builds on. Saving writes `size` bytes
    // from `data`; loading reads exactly `size` bytes into `data`, or leaves
    // `data` untouched when fewer remain; resetting does nothing.
    enum class Outcome {
        Exchanged, // written, or read in full
        Defaulted, // nothing to read (reset, or the stream had run out)
        Failed,    // the stream refused; see status()
    };
    Outcome exchangeBytes(void* data, std::uint32_t size);

    // Integers in the stream's little-endian form; on Defaulted, `value`
    // becomes `defaultValue`. False only on a stream failure.
    bool exchangeUInt8(std::uint8_t& value, std::uint8_t defaultValue);
    bool exchangeUInt16(std::uint16_t& value, std::uint16_t defaultValue);
    bool exchangeUInt32(std::uint32_t& value, std::uint32_t defaultValue);

    // The stream, for properties that save themselves (pictures); null for a reset.
    IStream* stream() const { return stream_; }

private:
    PropExchangeMode mode_;
    IStream* stream_;
    std::optional<ArchiveReader> reader_;
    std::optional<ArchiveWriter> writer_;
    HRESULT status_ = S_OK;
    bool ended_ = false;
};

// Property exchange for one property each. `name` identifies the property for
// readers of the code and for named stored forms; the stream form has no names.
// Each returns false when the property could not be exchanged: a stream
// failure, or (PX_Picture) damaged data.

// A BOOL as one byte. The int32 form keeps a 32-bit BOOL field: the low byte
// is saved, and the byte read is stored as it is (any non-zero value is on).
bool PX_Bool(CPropExchange& px, const char* name, bool& value, bool defaultValue);
bool PX_Bool(CPropExchange& px, const char* name, std::int32_t& value, std::int32_t defaultValue);
bool PX_Short(CPropExchange& px, const char* name, std::int16_t& value, std::int16_t defaultValue);
bool PX_Long(CPropExchange& px, const char* name, std::int32_t& value, std::int32_t defaultValue);

// A picture property. A picture object, an empty one included, is saved as
// the byte 0x00, the picture's class id (16 bytes in the component model's
// byte order) and the picture's own saved form; the single byte 0xFF stands
// for no picture object, the default. Loading 0xFF, finding no data, or
// resetting leaves the holder without a picture.
//
// Saving never changes the holder. When the stream refuses the picture's
// bytes, or the picture object cannot save itself (it has no IPersistStream:
// E_NOINTERFACE), it returns false and the failure is kept in status(), which
// the control's Save reports to its host; nothing of the picture is written.
//
// Loading damaged data (an unknown flag, a truncated class id, a class other
// than the standard picture, picture data the picture refuses) returns false
// and leaves the holder without a picture; the exchange itself goes on, so a
// control guards each picture it loads with its own fallback:
//
//     if (!PX_Picture(px, "CustomBack", m_customBack) && px.IsLoading()) m_customBack.createEmpty();
bool PX_Picture(CPropExchange& px, const char* name, PictureHolder& holder);

// The 16 stored bytes of a class id: data1, data2 and data3 little-endian, then data4.
QByteArray guidBytes(const Guid& guid);

} // namespace platform
