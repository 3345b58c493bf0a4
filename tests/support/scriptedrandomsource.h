#pragma once

#include "platform/runtime/randomsource.h"

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace testing_support {

// Gives the scripted values in order and records every reseed. A draw past
// the end of the script throws, as does scripting a value outside [0, 1).
class ScriptedRandomSource final : public platform::RandomSource {
public:
    class Exhausted : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };

    ScriptedRandomSource() = default;
    ScriptedRandomSource(std::initializer_list<float> values);

    ScriptedRandomSource& then(float value);

    float next() override;
    void reseed(double number) override { reseeds_.push_back(number); }

    const std::vector<double>& reseeds() const { return reseeds_; }
    std::size_t remaining() const { return values_.size(); }

private:
    std::deque<float> values_;
    std::vector<double> reseeds_;
};

} // namespace testing_support
