/*
 * Holds a process-wide pointer to an installed ModalBoxes; modalBoxes() returns it when set, else
 * a QtModalBoxes created on first use.
 */
#include "platform/dialogs/modalboxes.h"

#include "platform/dialogs/qtmodalboxes.h"

namespace platform {

namespace {
ModalBoxes* installedBoxes = nullptr;
} // namespace

ModalBoxes& modalBoxes()
{
    if (installedBoxes) return *installedBoxes;
    static QtModalBoxes qtBoxes;
    return qtBoxes;
}

ModalBoxes* installModalBoxes(ModalBoxes* boxes)
{
    ModalBoxes* previous = installedBoxes;
    // Only the pointer is stored, so the caller keeps the object alive while it is installed;
    // passing nullptr restores the default.
    installedBoxes = boxes;
    return previous;
}

} // namespace platform
