/*
 * Defines the side windows' log category, showing warnings and above by default.
 */
#include "windowslog.h"

namespace vorbix {

Q_LOGGING_CATEGORY(lcWindows, "vorbix.windows", QtWarningMsg)

} // namespace vorbix
