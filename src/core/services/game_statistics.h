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
};
