/*
 * Sizes a projectile pool from the fire rate and lifetime, then stocks it with inactive copies of
 * a template. The picker decides which projectile of a copy enters the pool; copies without one
 * are skipped.
 */
#include "combat/projectiles/pool_fill.h"

#include "combat/projectiles/bullet.h"
#include "platform/engine.h"

int PoolCountFor(float shotsPerSec, float lifeSpan) {
    // At 2 shots per second and 3 seconds of life this is 7.5, cut to 7.
    return static_cast<int>(shotsPerSec * lifeSpan + 1.5f);
}

Bullet* PickBullet(platform::Node& made) {
    return made.getBehaviour<Bullet>();
}

void FillPool(const std::shared_ptr<BulletPool>& pool, const PoolFill& fill) {
    if (!fill.shot || fill.count <= 0) return;
    pool->reserve(static_cast<std::size_t>(fill.count));
    for (int i = 0; i < fill.count; ++i) {
        platform::Node* made = fill.shot->instantiate(nullptr, fill.at, 0);
        Bullet* shot = fill.pick(*made);
        if (!shot) {
            // A template without the projectile this gun fires is of no use here.
            platform::engine().destroy(made);
            continue;
        }
        made->setActive(false);
        if (fill.layer >= 0) made->setLayer(fill.layer);
        shot->PrepareExplosion();
        shot->state->pool = pool;
        pool->pushBack(shot);
    }
}
