/*
 * Flies a pooled projectile from launch to return. Init sets its velocity and starts a timer; a
 * collision or that timer ends the flight through ReturnToPool, which shows the explosion and
 * hands over to BackToPool. There the projectile rejoins its gun's pool, or is destroyed if the
 * pool is gone or blocked. The active flag of the node marks a projectile in flight, so ending a
 * flight twice has no effect.
 */
#include "combat/projectiles/bullet.h"

#include "combat/entity.h"
#include "combat/killable.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "core/services/game_statistics.h"
#include "core/services/service.h"
#include "platform/engine.h"
#include "platform/physics/layers.h"

void Bullet::Init(float lifeSpan, float baseSpeed) {
    Init(lifeSpan, glm::vec2(0, 0), baseSpeed);
}

void Bullet::Init(float lifeSpan, glm::vec2 addSpeed, float baseSpeed) {
    // A speed given here stays in def: after a launch with 12, a later launch with 0 flies at 12
    // again.
    if (baseSpeed != 0) def.speed = baseSpeed;
    PrepareExplosion();
    // A relaunch during a flight replaces the pending return rather than adding a second one.
    state->returner.stop();
    state->returner = startTask(returnAfter(lifeSpan));
    if (!state->rb) state->rb = node()->getBehaviour<platform::RigidBody2D>();
    platform::RigidBody2D* body = state->rb.get();
    // Without a body the projectile gets no velocity, but its return is already scheduled.
    if (!body) return;
    // Facing (0, 1) at speed 10 with addSpeed (2, 0) gives (2, 10).
    body->setVelocity(glm::vec2(node()->up()) * def.speed + addSpeed);
}

void Bullet::PrepareExplosion() {
    if (!def.explosion || state->curExplosion) return;
    platform::Node* made = def.explosion->instantiate(nullptr, node()->position(), 0);
    // Made without a parent, so hiding the projectile does not hide its explosion.
    made->setActive(false);
    state->curExplosion = made;
}

platform::Task Bullet::returnAfter(float seconds) {
    co_await platform::wait::seconds(seconds);
    ReturnToPool();
}

void Bullet::OnCollisionEnter2D(const platform::Collision& collision) {
    // Back in the pool before the damage lands, so a death it causes finds it there.
    ReturnToPool();
    if (node()->layer() == platform::Layers::NameToLayer("MyBullets")) {
        services::service<GameStatistics>().CountPlayerHit(def.Damage);
    }
    if (platform::Node* other = collision.node()) {
        // The collider may sit on a child node, so its parents are searched as well.
        if (Killable* hit = other->getBehaviourInParent<Killable>()) {
            Entity::TakeHit(*hit, def.Damage, state->isShuttleBullet);
        }
    }
    state->returner.stop();
    const glm::vec2 at =
        collision.contactCount > 0 ? collision.points[0] : glm::vec2(node()->position());
    const float z =
        def.useExplosionZAsWorld && def.explosion ? def.explosion->prototype().position().z : 0;
    // ReturnToPool has already shown the explosion at the projectile; this moves it to the contact
    // point.
    PlaceExplosion({at, z});
}

void Bullet::PlaceExplosion(glm::vec3 point) {
    platform::Node* shown = state->curExplosion.get();
    if (!shown) return;
    shown->setPosition(point);
    shown->setActive(true);
    platform::Ref<platform::Node> ref = shown;
    // Hiding is scheduled on the always active host because the projectile itself is inactive by
    // then. The reference covers an explosion destroyed in the meantime.
    Common::doSmthLater(
        [ref] {
            if (platform::Node* n = ref.get()) n->setActive(false);
        },
        def.ExplosionDuration, Common::alwaysActiveMono.get(), false);
}

void Bullet::ReturnToPool() {
    if (!node()->activeSelf()) return;
    if (explodeBeforePoolReturn) PlaceExplosion(node()->position());
    BackToPool();
}

void Bullet::BackToPool() {
    std::shared_ptr<BulletPool> owner = state->pool.lock();
    if (!owner || owner->isBlocked()) {
        Destroy(0);
        return;
    }
    if (!node()->activeSelf()) return;
    node()->setActive(false);
    // The projectile is inactive before it can be found in the pool, and FlightEnded runs only
    // once it is there.
    owner->pushBack(this);
    FlightEnded();
}

// The action captures references instead of this, since either node may be gone when it runs.
// Without a host it runs at once, whatever the frame offset.
void Bullet::Destroy(int frameOffset) {
    platform::Ref<platform::Node> self = node();
    platform::Ref<platform::Node> shown = state->curExplosion;
    auto act = [self, shown] {
        if (platform::Node* n = shown.get()) platform::engine().destroy(n);
        if (platform::Node* n = self.get()) platform::engine().destroy(n);
    };
    if (platform::Behaviour* host = Common::alwaysActiveMono.get()) {
        Common::doSmthLater(act, frameOffset, host);
    } else {
        act();
    }
}

// Needed because the explosion is no child of the projectile and would otherwise stay behind.
void Bullet::onDestroy() {
    // The explosion lives as long as its projectile, however the projectile goes.
    if (platform::Node* n = state->curExplosion.get()) platform::engine().destroy(n);
}
