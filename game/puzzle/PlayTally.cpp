/*
 * Keeps plain counters and one time stamp; a leaving cube and a bump both pass through Touch, so
 * either restarts the idle time.
 */
#include "game/puzzle/PlayTally.h"

#include "engine/core/Time.h"

namespace Zorel {

void PlayTally::Begin(int cubesTotal) {
    _cubesTotal = cubesTotal;
    Touch();
}

void PlayTally::Touch() {
    _lastActivity = Engine::Time::TimeSinceStart();
}

void PlayTally::CubeLeaving() {
    ++_cubesGone;
    _bumpsInARow = 0;
    Touch();
}

void PlayTally::Bumped(bool playing) {
    ++_bumpsInARow;
    Touch();
    if (playing) ++_bumps;
}

float PlayTally::IdleSeconds() const {
    return static_cast<float>(Engine::Time::TimeSinceStart() - _lastActivity);
}

}  // namespace Zorel
