#pragma once

#include <cmath>

namespace platform {

// Rounds down to the next lower whole number: 12.9 gives 12, -0.5 gives -1.
// A whole number stays as it is.
inline double roundDown(double value)
{
    return std::floor(value);
}

} // namespace platform
