/*
 * Defines the hosting log category, showing warnings and above by default.
 */
#include "hostinglog.h"

Q_LOGGING_CATEGORY(lcHosting, "platform.hosting", QtWarningMsg)
