#include "tablelog.h"

namespace vorbix {

Q_LOGGING_CATEGORY(lcTable, "vorbix.table", QtWarningMsg)

} // namespace vorbix
