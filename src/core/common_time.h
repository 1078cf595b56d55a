#pragma once
// Delayed actions and control of the game time scale.

#include "core/common_state.h"
#include "platform/task.h"

namespace Common {

/// Runs act after time seconds (real seconds when UnscaledTime) as a timed task on attachTo;
/// a time of 0 or less runs it at once, inside the call, and returns no handle. The action
/// dies with attachTo: destroy or deactivate it and act never runs. The last argument has a
/// default so that a call with seconds never falls to the frame count below.
platform::TaskHandle doSmthLater(Action act, float time, platform::Behaviour* attachTo,
                                 bool UnscaledTime = false);
/// Runs act on the frames-th frame from now (frames <= 0: at once, inside the call).
platform::TaskHandle doSmthLater(Action act, int frames, platform::Behaviour* attachTo);

platform::Task DoLater(float time, Action act, bool unscaledTime);
platform::Task DoLater(int frames, Action act);

/// Sets the game time scale; a scale other than 0 also sets the physics step to scale / 60 s.
void SetTimeScale(float scale);
/// Ramps the time scale to finalTime over realSeconds in steps, on alwaysActiveMono. Only one
/// ramp runs at a time: a new one starts from wherever the old one left the scale.
void LerpTime(float realSeconds, int steps, float finalTime, bool playSound);
inline void LerpTime(float finalTime) {
    LerpTime(0.5f, 20, finalTime, true);
}

platform::Task timeStopper(float realSeconds, int steps, float finalTime);

platform::Task timeStopper();

}  // namespace Common
