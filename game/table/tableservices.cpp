#include "tableservices.h"

#include "platform/dialogs/qtmodalboxes.h"
#include "platform/runtime/programfolder.h"

namespace vorbix {

TableServices withRealServices(TableServices services)
{
    if (!services.player) services.player = std::make_unique<platform::MultimediaPlayer>();
    if (services.soundFolder.isEmpty()) services.soundFolder = platform::programFolder();
    if (!services.random) services.random = std::make_unique<platform::SeededRandomSource>();
    if (!services.clock) services.clock = std::make_unique<platform::SystemTimeOfDay>();
    if (!services.boxes) services.boxes = std::make_unique<platform::QtModalBoxes>();
    return services;
}

} // namespace vorbix
