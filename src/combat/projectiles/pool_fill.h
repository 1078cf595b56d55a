#pragma once
// The one way guns and enemy ships stock their projectile pools at creation.

#include <glm/vec3.hpp>
#include <memory>

#include "combat/projectiles/bullet_pool.h"
#include "platform/clone.h"

class Bullet;

/// Projectiles a gun needs so that it never waits for one: the most in flight at once, plus
/// one, rounded down.
int PoolCountFor(float shotsPerSec, float lifeSpan);

/// Picks the projectile a pooled copy fires; null when the copy has none.
using ShotPicker = Bullet* (*)(platform::Node& made);
Bullet* PickBullet(platform::Node& made);

struct PoolFill {
    const platform::Template* shot = nullptr;
    int count = 0;
    /// Where the idle copies wait.
    glm::vec3 at{0, 0, 0};
    /// Physics layer given to every copy; negative keeps the template's.
    int layer = -1;
    ShotPicker pick = &PickBullet;
};

/// Makes fill.count inactive copies of fill.shot at the top of the scene, each with its hidden
/// explosion, and hands each the pool, in creation order. A copy without a projectile is
/// destroyed again.
void FillPool(const std::shared_ptr<BulletPool>& pool, const PoolFill& fill);
