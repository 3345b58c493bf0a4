#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A 128-bit globally unique identifier in the component model's layout:
// one 32-bit, two 16-bit and eight single-byte fields. Class, interface and
// type library identifiers are all of this kind.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits of either case,
    // braces required). Anything else gives no value.
    static constexpr std::optional<Guid> parse(std::string_view text);

    // The registry form: braces, upper-case hex digits.
    std::string toString() const;

    bool isNull() const { return *this == Guid{}; }
    friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

using IID = Guid;
using CLSID = Guid;

namespace detail {
constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool readHex(std::string_view text, std::size_t pos, std::size_t digits, std::uint64_t& out)
{
    out = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int d = hexDigit(text[pos + i]);
        if (d < 0) return false;
        out = out * 16 + static_cast<std::uint64_t>(d);
    }
    return true;
}
} // namespace detail

constexpr std::optional<Guid> Guid::parse(std::string_view text)
{
    // {12345678-1234-1234-1234-123456789012}
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' || text[19] != '-'
        || text[24] != '-')
        return std::nullopt;
    Guid g;
    std::uint64_t v = 0;
    if (!detail::readHex(text, 1, 8, v)) return std::nullopt;
    g.data1 = static_cast<std::uint32_t>(v);
    if (!detail::readHex(text, 10, 4, v)) return std::nullopt;
    g.data2 = static_cast<std::uint16_t>(v);
    if (!detail::readHex(text, 15, 4, v)) return std::nullopt;
    g.data3 = static_cast<std::uint16_t>(v);
    constexpr std::size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        if (!detail::readHex(text, bytePos[i], 2, v)) return std::nullopt;
        g.data4[i] = static_cast<std::uint8_t>(v);
    }
    return g;
}

// A compile-time identifier from its text; a malformed text does not compile.
consteval Guid makeGuid(std::string_view text)
{
    const auto g = Guid::parse(text);
    if (!g) throw "malformed GUID literal";
    return *g;
}

struct GuidHash {
    std::size_t operator()(const Guid& g) const noexcept
    {
        std::size_t h = g.data1 ^ (std::size_t(g.data2) << 16) ^ (std::size_t(g.data3) << 32);
        for (auto b : g.data4) h = h * 131 + b;
        return h;
    }
};

} // namespace platform
