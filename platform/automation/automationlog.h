#pragma once

// The automation library's logging category, "platform.automation", quiet by
// default (warnings only). Private to the library.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAutomation)
