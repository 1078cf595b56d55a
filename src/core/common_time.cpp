/*
 * Runs delayed actions and time-scale ramps as coroutine tasks hosted by a behaviour. doSmthLater
 * picks the host and DoLater does the waiting; LerpTime starts timeStopper on alwaysActiveMono and
 * keeps its handle in timeStop, so a new ramp replaces the running one. Ramp steps wait in real
 * time, because they change the very scale that game-time waits follow.
 */
#include "core/common_time.h"

#include <algorithm>

#include "core/common_log.h"
#include "core/services/pause_menu.h"
#include "core/services/service.h"
#include "platform/engine.h"

namespace Common {
namespace {

// Outside a level there is no pause menu to wait for: asked quietly.
bool pauseMenuOpen() {
    const PauseMenu* menu = services::Service<PauseMenu>::find();
    return menu && menu->IsPauseMenuOpen();
}

platform::TaskHandle startOn(platform::Behaviour* attachTo, platform::Task task) {
    // Without a host the caller gets an empty handle, the same as after an action that ran at
    // once.
    if (!attachTo) {
        DebugLogError("A delayed action has nothing to run on");
        return {};
    }
    return attachTo->startTask(std::move(task));
}

}  // namespace

platform::TaskHandle doSmthLater(Action act, float time, platform::Behaviour* attachTo,
                                 bool UnscaledTime) {
    // A zero or negative delay skips the task and runs the action inside this call, so no host is
    // needed.
    if (time > 0) return startOn(attachTo, DoLater(time, std::move(act), UnscaledTime));
    if (act) act();
    return {};
}

platform::TaskHandle doSmthLater(Action act, int frames, platform::Behaviour* attachTo) {
    return startOn(attachTo, DoLater(frames, std::move(act)));
}

platform::Task DoLater(float time, Action act, bool unscaledTime) {
    if (unscaledTime) {
        co_await platform::wait::realSeconds(time);
    } else {
        co_await platform::wait::seconds(time);
    }
    if (act) act();
}

platform::Task DoLater(int frames, Action act) {
    int counter = frames;
    for (;;) {
        // Tested before each wait: 2 frames waits twice and then acts, while 0 or less acts
        // without waiting.
        if (counter <= 0) {
            if (act) act();
            co_return;
        }
        --counter;
        co_await platform::wait::frame();
    }
}

void SetTimeScale(float scale) {
    platform::Time& time = platform::engine().time();
    time.setTimeScale(scale);
    // The physics step shrinks with the scale, keeping 60 steps per real second: 0.5 gives 0.5 /
    // 60, about 0.0083. At 0 the last step length stays, as a zero step could not advance
    // anything.
    if (scale != 0) time.setFixedDeltaTime(scale / 60.0f);
}

void LerpTime(float realSeconds, int steps, float finalTime, bool playSound) {
    const float current = platform::engine().time().timeScale();
    if (playSound) {
        platform::AudioSource* sfx = SFXSource.get();
        // Only a clear change is heard: 0.01 to 1 plays the speed-up clip, 1 to 0.01 the slow-down
        // clip, 1 to 0.5 neither.
        if (finalTime > 0.9f && current < 0.5f) {
            if (sfx) sfx->PlayOneShot(speedUpTimeSound);
        } else if (finalTime < 0.2f && current > 0.5f) {
            if (sfx) sfx->PlayOneShot(slowDownTimeSound);
        }
    }
    // The old ramp has to end first, or both would keep setting the time scale in turn.
    timeStop.stop();
    timeStop = startOn(alwaysActiveMono.get(), timeStopper(realSeconds, steps, finalTime));
}

platform::Task timeStopper(float realSeconds, int steps, float finalTime) {
    // Read once, so steps don't compound: 1 to 0 in 4 steps gives 0.75, 0.5, 0.25, 0.
    const float s0 = platform::engine().time().timeScale();
    for (int x = 1; x <= steps; ++x) {
        while (pauseMenuOpen()) co_await platform::wait::frame();
        const float fraction = std::clamp(static_cast<float>(x) / steps, 0.0f, 1.0f);
        // The last step lands on the target itself, not on a float's rounding of it.
        SetTimeScale(x == steps ? finalTime : s0 + (finalTime - s0) * fraction);
        co_await platform::wait::realSeconds(realSeconds / steps);
    }
}

platform::Task timeStopper() {
    // Half a real second in 20 steps of 0.025, ending at 0.01, so game time still creeps on.
    return timeStopper(0.025f * 20, 20, 0.01f);
}

}  // namespace Common
