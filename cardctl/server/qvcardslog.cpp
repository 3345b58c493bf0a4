/*
 * Defines the "qvdeck32" logging category; debug and info messages stay off unless logging rules
 * enable them.
 */
#include "qvcardslog.h"

Q_LOGGING_CATEGORY(lcQvCards, "qvdeck32", QtWarningMsg)
