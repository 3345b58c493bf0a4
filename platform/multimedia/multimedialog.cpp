/*
 * Defines the multimedia logging category, which shows only warnings by default.
 */
#include "platform/multimedia/multimedialog.h"

Q_LOGGING_CATEGORY(lcMultimedia, "platform.multimedia", QtWarningMsg)
