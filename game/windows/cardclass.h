#pragma once

#include <QString>

namespace vorbix {

// The card control's class id, by which the table and the options window
// create their cards: the game never links the card library. The build
// gives it (QVDECK32_CLASS_ID, target qvdeck32_class_id).
inline const QString cardClassId = QStringLiteral(QVDECK32_CLASS_ID);

} // namespace vorbix
