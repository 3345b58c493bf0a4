#pragma once

// The card control library's logging category, "qvdeck32", quiet by default
// (warnings only). Private to the library.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcQvCards)
