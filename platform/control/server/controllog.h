#pragma once

// The control framework's logging category, "platform.control", quiet by
// default (warnings only), shared by the control object, its pages and its
// server plumbing. Private to the library.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcControl)
