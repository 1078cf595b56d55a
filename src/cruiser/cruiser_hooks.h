#pragma once
// What a block's death asks of subsystems that register themselves later: camera control, the
// build menu, the endless save and the statistics. Each hook is optional; an empty one means
// the subsystem is not there and its part is skipped.

#include <functional>
#include <string>

struct CruiserHooks {
    /// Camera control: shake with an amplitude for a duration in seconds.
    static inline std::function<void(float amplitude, float duration)> shakeCamera;
    /// Build menu: refresh the check cells when it is open with a current item.
    static inline std::function<void()> refreshBuildCheck;
    /// Endless save: delete the run's progress file of that name.
    static inline std::function<void(const std::string& fileName)> deleteEndlessProgress;
    /// Statistics: one more lost run.
    static inline std::function<void()> countDeath;

    static void ShakeCamera(float amplitude, float duration) {
        if (shakeCamera) shakeCamera(amplitude, duration);
    }
    static void RefreshBuildCheck() {
        if (refreshBuildCheck) refreshBuildCheck();
    }
};
