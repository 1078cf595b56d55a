#pragma once
// A projectile that steers its velocity towards a target at a limited turning rate, and may
// pick a new target itself when it has none.

#include <vector>

#include "combat/entity.h"
#include "combat/projectiles/bullet.h"

/// What a rocket adds to a projectile's definition.
struct RocketDef {
    /// Steering rate in radians per second.
    float rotationMultiplyer = 1;
    /// Added to the velocity's angle to orient the body.
    float startRotation = 90;
    bool SearchTargetSelf = false;
    float reSearchDeltaTime = 0.2f;
    float maxSearchDist = 8;
};

struct RocketState {
    /// Set by the gun at each shot.
    platform::Ref<platform::Node> target;
    /// The candidates (the enemies for the player's guns, else the player's side); set by the
    /// gun. Not owned.
    std::vector<platform::Ref<Entity>>* targets = nullptr;
    float lastSearchTime = -999;
};

class Rocket : public platform::Cloneable<Rocket, Bullet> {
  public:
    std::string_view typeName() const override { return "Rocket"; }

    RocketDef rocketDef;
    platform::Fresh<RocketState> rocketState;

    /// Picks the best-scored candidate, at most once per reSearchDeltaTime.
    void FindTarget();

    void fixedUpdate() override;
};
