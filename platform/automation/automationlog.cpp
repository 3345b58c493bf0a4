/*
 * Defines the automation library's log category, showing warnings and above by default.
 */
#include "automationlog.h"

Q_LOGGING_CATEGORY(lcAutomation, "platform.automation", QtWarningMsg)
