#include "tests/support/scriptedrandomsource.h"

#include <string>

namespace testing_support {

ScriptedRandomSource::ScriptedRandomSource(std::initializer_list<float> values)
{
    for (const float v : values) then(v);
}

ScriptedRandomSource& ScriptedRandomSource::then(float value)
{
    // Written as a negated range test so that NaN is refused too.
    if (!(value >= 0.0f && value < 1.0f))
        throw std::invalid_argument("scripted random value outside [0, 1): " + std::to_string(value));
    values_.push_back(value);
    return *this;
}

float ScriptedRandomSource::next()
{
    if (values_.empty()) throw Exhausted("more random values drawn than scripted");
    const float value = values_.front();
    values_.pop_front();
    return value;
}

} // namespace testing_support
