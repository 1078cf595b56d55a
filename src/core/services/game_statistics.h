#pragma once
// The gameplay counters that the code seeing an event writes.

#include <string_view>

class GameStatistics {
  public:
    static constexpr std::string_view kServiceName = "GameStatistics";
    virtual ~GameStatistics() = default;

    /// One more projectile fired by a player's turret or the shuttle.
    virtual void CountPlayerShot() {}
    /// One more built turret of that build-item ID.
    virtual void AddBuiltTower(int /*BlockID*/) {}
    /// The core block died: one more lost run.
    virtual void CountDeath() {}
};
