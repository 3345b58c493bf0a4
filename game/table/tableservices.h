#pragma once

#include "platform/dialogs/modalboxes.h"
#include "platform/multimedia/multimediaplayer.h"
#include "platform/runtime/randomsource.h"
#include "platform/runtime/timeofday.h"

#include <QString>

#include <memory>

namespace vorbix {

// What the table needs from outside, handed to it whole when it is made
// (FormMain::Services): the game, its tests and the benchmarks swap a
// service the same way, by giving the table another one. The table owns
// what it is given; a service left empty is the real one.
struct TableServices {
    // The sound player; the real one plays through SDL audio.
    std::unique_ptr<platform::MultimediaPlayer> player;
    // The folder that holds the wave files; the real one is the program's.
    QString soundFolder;
    // The card draw's random source; the real one is a SeededRandomSource
    // with its default seed, which each deal reseeds with the time of day.
    std::unique_ptr<platform::RandomSource> random;
    // The time of day; the real one is the computer's clock.
    std::unique_ptr<platform::TimeOfDay> clock;
    // The message box and the ATM's input box; the real ones are Qt's.
    std::unique_ptr<platform::ModalBoxes> boxes;
};

// `services` with the real one in place of each service left empty.
TableServices withRealServices(TableServices services);

} // namespace vorbix
