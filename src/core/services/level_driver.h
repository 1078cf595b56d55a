#pragma once
// What leaving a level asks of the level driver that runs its waves.

#include <string_view>

class LevelDriver {
  public:
    static constexpr std::string_view kServiceName = "LevelDriver";
    virtual ~LevelDriver() = default;

    /// Stops every timed task the driver runs.
    virtual void StopTasks() {}
    /// Stops the driver's frame step.
    virtual void StopUpdate() {}
};
