/*
 * Polls a position and a length until they are equal, sleeping on a SteadyClock between looks,
 * with a deadline fixed at the first look. The player overload feeds it the player's own values
 * and clock.
 */
#include "platform/multimedia/playbackwait.h"

#include "platform/multimedia/multimedialog.h"
#include "platform/multimedia/multimediaplayer.h"

#include <algorithm>

namespace platform {

bool waitUntilEqual(const std::function<qint32()>& position, const std::function<qint32()>& length, SteadyClock& clock)
{
    using std::chrono::milliseconds;
    qint32 at = position();
    qint32 end = length();
    if (at == end) return true;

    // Fixed once: 300 ms left at the first look gives now + 300 ms + 50 ms, and later changes of
    // either value do not move it.
    const SteadyClock::time_point deadline =
        clock.now() + milliseconds(std::max<qint64>(0, qint64(end) - at)) + playbackWaitMargin;
    for (;;) {
        const SteadyClock::time_point now = clock.now();
        if (now >= deadline) {
            qCDebug(lcMultimedia) << "gave up waiting for the end of the sound at" << at << "of" << end << "ms";
            return false;
        }
        const SteadyClock::duration left = milliseconds(std::max<qint64>(1, qint64(end) - at));
        clock.sleepFor(std::min(left, deadline - now));
        at = position();
        end = length();
        if (at == end) return true;
    }
}

bool waitUntilEqual(const MultimediaPlayer& player)
{
    return waitUntilEqual([&player] { return player.position(); }, [&player] { return player.length(); },
                          player.clock());
}

} // namespace platform
