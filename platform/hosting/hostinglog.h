#pragma once

#include <QLoggingCategory>

// The hosting side's log channel, "platform.hosting"; quiet but for warnings.
Q_DECLARE_LOGGING_CATEGORY(lcHosting)
