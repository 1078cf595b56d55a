#pragma once
// The game clock as the combat and energy code keep it: float seconds of scaled game time.

#include "platform/engine.h"

namespace combat {

/// Seconds of game time; stands still while the time scale is 0.
inline float GameClock() {
    return static_cast<float>(platform::engine().time().time());
}

}  // namespace combat
