#pragma once

#include <QLoggingCategory>

namespace vorbix {

// The table's log: table cards that cannot be made.
Q_DECLARE_LOGGING_CATEGORY(lcTable)

} // namespace vorbix
