#pragma once

#include "platform/com/guid.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qvcontainer {

// A control's stored bytes as the container keeps them in a file, all
// numbers little-endian:
//
//   "QVCS"                     4 bytes, marks the file
//   class id                  16 bytes, the GUID's fields as a stream that holds an object begins
//   length                     4 bytes, of the control's bytes
//   the control's bytes        what its IPersistStreamInit::Save wrote
//   CRC-32 of those bytes      4 bytes (the polynomial of zip and PNG)
//
// The class id lets a load refuse bytes of another class before the control
// reads them, and the length and checksum find damage the control itself,
// which loads whatever it can of short data, would accept.
struct StoredControl {
    platform::CLSID clsid;
    QByteArray bytes;
};

QByteArray encodeStoredControl(const StoredControl& stored);
// Nothing, with the reason in `error`, for data that is not such a file, or is
// truncated, extended or damaged.
std::optional<StoredControl> decodeStoredControl(const QByteArray& data, QString* error);

std::uint32_t crc32(const QByteArray& data);

} // namespace qvcontainer
