#pragma once

#include <QLoggingCategory>

namespace vorbix {

// The side windows' log: missing pictures and card controls that cannot be made.
Q_DECLARE_LOGGING_CATEGORY(lcWindows)

} // namespace vorbix
