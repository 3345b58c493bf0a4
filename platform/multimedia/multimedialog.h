#pragma once

// The multimedia library's logging category, "platform.multimedia", quiet by
// default (warnings only): a missing sound is no news to the player of the
// game, so the library reports such things at debug level. Private to the
// library.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMultimedia)
