/*
 * Defines lcControl, whose QtWarningMsg default keeps debug and info messages off.
 */
#include "controllog.h"

Q_LOGGING_CATEGORY(lcControl, "platform.control", QtWarningMsg)
