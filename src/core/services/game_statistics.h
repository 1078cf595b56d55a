#pragma once
// The gameplay counters that the code seeing an event writes.

#include <span>
#include <string_view>

class GameStatistics {
  public:
    static constexpr std::string_view kServiceName = "GameStatistics";
    virtual ~GameStatistics() = default;

    /// One more projectile fired by a player's turret or the shuttle.
    virtual void CountPlayerShot() {}
    /// A player's projectile touched something, carrying this damage vector.
    virtual void CountPlayerHit(std::span<const float> /*damage*/) {}
    /// One more built turret of that build-item ID.
    virtual void AddBuiltTower(int /*BlockID*/) {}
    /// The core block died: one more lost run.
    virtual void CountDeath() {}
    /// A level was passed, in either mode: the other half of the win rate.
    virtual void CountPassedLevel() {}
    /// A campaign level was recorded as completed for the first time.
    virtual void CountStoryLevelPassed() {}
};
