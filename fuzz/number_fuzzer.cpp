// Number reading: the text a user types as an amount.
#include "fuzzsupport.h"

#include "platform/runtime/numberreading.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::NumberReading reading = platform::readNumber(text);
    // Never NaN or an infinity, and nothing beyond range has a value.
    FUZZ_REQUIRE(std::isfinite(reading.value));
    FUZZ_REQUIRE(!reading.outOfRange || reading.value == 0);
    // The same text as raw UTF-16 units, lone surrogates included.
    const QStringView units(reinterpret_cast<const char16_t*>(data), static_cast<qsizetype>(size / 2));
    FUZZ_REQUIRE(std::isfinite(platform::readNumber(units).value));
    return 0;
}
