#pragma once
// What leaving the level asks of subsystems that register themselves later: the level driver,
// the general and endless saves and the campaign record. Each hook is optional; an empty one
// means the subsystem is not there and its part is skipped.

#include <functional>
#include <string>

struct LevelHooks {
    /// Level driver: stop every timed task it runs.
    static inline std::function<void()> stopLevelDriverTasks;
    /// Level driver: stop its frame step (its StopUpdate).
    static inline std::function<void()> stopLevelDriverUpdate;
    /// General save: write grade points, parts and inventory to the file of that name.
    static inline std::function<void(const std::string& fileName)> saveGeneral;
    /// Endless save: write the run's progress to the file of that name.
    static inline std::function<void(const std::string& fileName)> saveEndless;
    /// Campaign: when the level driver's current level has a previous level in its list, store
    /// the world as that level's record and save the campaign data.
    static inline std::function<void()> storeCampaignRecord;

    static void Run(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static void Run(const std::function<void(const std::string&)>& hook,
                    const std::string& fileName) {
        if (hook) hook(fileName);
    }
};
