#pragma once

#include <QString>

namespace platform {

// The absolute path of the folder that holds the running program file,
// without a trailing "/"; the game finds its sound files there. Symbolic
// links are resolved, and the current folder plays no part.
QString programFolder();

} // namespace platform
