#include "storedcontrol.h"

#include <QtEndian>

#include <array>

namespace qvcontainer {

namespace {

constexpr char magic[4] = {'Q', 'V', 'C', 'S'};
constexpr qsizetype headerSize = 4 + 16 + 4;
constexpr qsizetype trailerSize = 4;

constexpr std::array<std::uint32_t, 256> crcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

bool fail(QString* error, const QString& text)
{
    if (error) *error = text;
    return false;
}

} // namespace

std::uint32_t crc32(const QByteArray& data)
{
    static constexpr auto table = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : data) c = table[(c ^ std::uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray encodeStoredControl(const StoredControl& stored)
{
    QByteArray out(headerSize + stored.bytes.size() + trailerSize, '\0');
    auto* p = reinterpret_cast<uchar*>(out.data());
    std::copy(std::begin(magic), std::end(magic), out.data());
    qToLittleEndian<quint32>(stored.clsid.data1, p + 4);
    qToLittleEndian<quint16>(stored.clsid.data2, p + 8);
    qToLittleEndian<quint16>(stored.clsid.data3, p + 10);
    for (int i = 0; i < 8; ++i) p[12 + i] = stored.clsid.data4[std::size_t(i)];
    qToLittleEndian<quint32>(quint32(stored.bytes.size()), p + 20);
    std::copy(stored.bytes.begin(), stored.bytes.end(), out.data() + headerSize);
    qToLittleEndian<quint32>(crc32(stored.bytes), p + headerSize + stored.bytes.size());
    return out;
}

std::optional<StoredControl> decodeStoredControl(const QByteArray& data, QString* error)
{
    if (!data.startsWith(QByteArray(magic, 4))) {
        fail(error, QStringLiteral("the file is no stored control"));
        return std::nullopt;
    }
    if (data.size() < headerSize + trailerSize) {
        fail(error, QStringLiteral("the file is damaged: it ends after %1 bytes").arg(data.size()));
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const quint32 length = qFromLittleEndian<quint32>(p + 20);
    const qsizetype held = data.size() - headerSize - trailerSize;
    if (qint64(length) != qint64(held)) {
        fail(error,
             QStringLiteral("the file is damaged: it should hold %1 bytes of the control, but holds %2")
                 .arg(length)
                 .arg(held));
        return std::nullopt;
    }
    StoredControl stored;
    stored.clsid.data1 = qFromLittleEndian<quint32>(p + 4);
    stored.clsid.data2 = qFromLittleEndian<quint16>(p + 8);
    stored.clsid.data3 = qFromLittleEndian<quint16>(p + 10);
    for (int i = 0; i < 8; ++i) stored.clsid.data4[std::size_t(i)] = p[12 + i];
    stored.bytes = data.mid(headerSize, held);
    if (qFromLittleEndian<quint32>(p + headerSize + held) != crc32(stored.bytes)) {
        fail(error, QStringLiteral("the file is damaged: its checksum does not match"));
        return std::nullopt;
    }
    return stored;
}

} // namespace qvcontainer
