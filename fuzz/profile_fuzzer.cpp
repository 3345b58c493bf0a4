// Private profiles (ini files). The input's first line names the section, its
// second the entry; the rest is the profile file.
#include "fuzzsupport.h"

#include "platform/registry/privateprofile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArrayView input(data, static_cast<qsizetype>(size));
    auto takeLine = [&input] {
        const qsizetype end = input.indexOf('\n');
        const QByteArrayView line = end < 0 ? input : input.first(end);
        input = end < 0 ? QByteArrayView() : input.sliced(end + 1);
        return QString::fromUtf8(line);
    };
    const QString section = takeLine();
    const QString entry = takeLine();
    const QString fallback = QStringLiteral("fallback");
    const QString value = platform::privateProfileStringFromBytes(section, entry, fallback, input);
    // A value is one trimmed line.
    FUZZ_REQUIRE(value == fallback || (!value.contains(QLatin1Char('\n')) && value == value.trimmed()));
    return 0;
}
