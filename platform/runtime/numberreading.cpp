#include "platform/runtime/numberreading.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace platform {

namespace {

// Walks a text one character at a time, stepping over the blanks, tabs and line
// feeds that the reading ignores wherever they stand.
class Cursor {
public:
    explicit Cursor(QStringView text) : text_(text) { skipIgnored(); }

    // The current character, or 0 at the end of the text.
    char16_t peek() const { return pos_ < text_.size() ? text_[pos_].unicode() : u'\0'; }

    void advance()
    {
        ++pos_;
        skipIgnored();
    }

    bool take(char16_t c)
    {
        if (peek() != c) return false;
        advance();
        return true;
    }

private:
    void skipIgnored()
    {
        while (pos_ < text_.size()) {
            const char16_t c = text_[pos_].unicode();
            if (c != u' ' && c != u'\t' && c != u'\n') break;
            ++pos_;
        }
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

bool isDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int digitValue(char16_t c, int radix)
{
    int d = -1;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    return d < radix ? d : -1;
}

// "&H…" or "&O…", after the "&" and the letter.
NumberReading readWholeNumber(Cursor& in, int radix)
{
    const int bitsPerDigit = radix == 16 ? 4 : 3;
    std::uint64_t value = 0;
    bool outOfRange = false;
    for (int d; (d = digitValue(in.peek(), radix)) >= 0; in.advance()) {
        if (value >> (64 - bitsPerDigit) != 0) outOfRange = true;
        value = (value << bitsPerDigit) | static_cast<std::uint64_t>(d);
    }
    if (outOfRange) return {0, true};
    return {static_cast<double>(value), false};
}

// Beyond these decimal exponents a number is certainly out of range or
// certainly reads 0; between them std::from_chars decides. They also keep the
// exponent arithmetic far away from overflow.
constexpr std::int64_t sureOverflowExponent = 400;
constexpr std::int64_t sureUnderflowExponent = -400;

// Exponent digits stop counting here; any text short enough to hold in memory
// has fewer digits than this, so a capped exponent still decides the same way.
constexpr std::int64_t exponentCap = 1'000'000'000'000'000;

NumberReading readDecimal(Cursor& in)
{
    const bool negative = in.peek() == u'-';
    if (negative || in.peek() == u'+') in.advance();

    // The significant digits, without leading zeros, and the power of ten of
    // the first of them: the value is 0.<digits> × 10^pointExponent.
    std::string digits;
    std::int64_t pointExponent = 0;
    bool sawDigit = false;
    bool sawPoint = false;
    for (;; in.advance()) {
        const char16_t c = in.peek();
        if (c == u'.' && !sawPoint) {
            sawPoint = true;
            continue;
        }
        if (!isDecimalDigit(c)) break;
        sawDigit = true;
        if (digits.empty() && c == u'0') {
            if (sawPoint) --pointExponent;
            continue;
        }
        digits += static_cast<char>(c);
        if (!sawPoint) ++pointExponent;
    }
    if (!sawDigit) return {};

    // An exponent without digits ("1e", "1e+") leaves the number as it was.
    std::int64_t exponent = 0;
    if (in.peek() == u'E' || in.peek() == u'e') {
        in.advance();
        const bool negativeExponent = in.peek() == u'-';
        if (negativeExponent || in.peek() == u'+') in.advance();
        for (; isDecimalDigit(in.peek()); in.advance()) {
            if (exponent < exponentCap) exponent = exponent * 10 + (in.peek() - u'0');
        }
        if (negativeExponent) exponent = -exponent;
    }

    if (digits.empty()) return {};
    const std::int64_t magnitude = pointExponent + exponent;
    if (magnitude > sureOverflowExponent) return {0, true};
    if (magnitude < sureUnderflowExponent) return {};

    const std::string normalized = "0." + digits + 'e' + std::to_string(magnitude);
    double value = 0;
    const auto result = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) return {0, true};
        return {};
    }
    if (result.ec != std::errc{} || !std::isfinite(value)) return {0, true};
    return {negative ? -value : value, false};
}

} // namespace

NumberReading readNumber(QStringView text)
{
    Cursor in(text);
    if (in.take(u'&')) {
        if (in.take(u'H') || in.take(u'h')) return readWholeNumber(in, 16);
        if (in.take(u'O') || in.take(u'o')) return readWholeNumber(in, 8);
        return {};
    }
    return readDecimal(in);
}

} // namespace platform
