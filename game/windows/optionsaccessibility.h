#pragma once

namespace vorbix {

class FormOptions;

// Names the options window's choices for screen readers, without changing
// anything on screen: each of the fourteen card controls after the back it
// offers ("Roses"), each picture box after the table picture it holds ("Dark
// red brick wall"). The picture boxes are offered as buttons that a reader
// can press, as a click chooses them.
void nameOptionsForReaders(FormOptions& window);

// The back offered by card `index` (0 to 13) and the table picture of box
// `index` (0 to 3), as written; a reader hears them in the player's language.
const char* optionsBackName(int index);
const char* optionsPictureName(int index);

} // namespace vorbix
