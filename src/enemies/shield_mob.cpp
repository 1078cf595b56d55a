#include "enemies/shield_mob.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "combat/entity.h"
#include "cruiser/catalog/turret_entry.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/physics/layers.h"

namespace {

/// How far a carrier steps aside when its target changes while it is close.
constexpr float kSidestep = 2;
/// How fast the path point follows the sidestep point, per second.
constexpr float kSidestepRate = 1.2f;
// What a ramming carrier spends itself on when its shield is lost.
constexpr float kRamSpeedFactor = 1.3f;
constexpr float kRamAccelerationFactor = 1.7f;

/// Things a rammer hurts: the shuttle's layer and the cruiser's blocks, which sit on a layer of
/// their own here.
bool rammable(const platform::Node& other) {
    const int layer = other.layer();
    return layer == platform::Layers::NameToLayer("Default") ||
           layer == platform::Layers::NameToLayer(catalog::kCruiserLayer);
}

}  // namespace

PowerShield* ShieldMob::LiveShield() const {
    PowerShield* shield = shieldDef.powerShield.get();
    return shield && !shield->state->killed ? shield : nullptr;
}

void ShieldMob::start() {
    SimpleMob::start();
    Common::shieldMobs.push_back(this);
    carrierState->listed = true;
    PowerShield* shield = shieldDef.powerShield.get();
    const Entity* entity = state->en.get();
    if (shield && entity) {
        const float health = entity->MaxHealth * shield->def.ShieldHPPercent;
        shield->def.maxHealth = health;
        shield->SetHealth(health);
    }
}

void ShieldMob::fixedUpdate() {
    if (!state->created) return;
    if (!(carrierState->currentTarget == state->target)) {
        carrierState->lastTarget = carrierState->currentTarget;
        carrierState->currentTarget = state->target;
    }
    const platform::Node* target = state->target.get();
    const platform::Node* last = carrierState->lastTarget.get();
    if (target && last) {
        const glm::vec2 here(position());
        const glm::vec2 to = glm::vec2(target->position()) - here;
        const float near = def.preferableDistance - 1;
        if (glm::dot(to, to) < near * near) {
            const glm::vec2 d = glm::vec2(target->position()) - glm::vec2(last->position());
            const glm::vec2 side(-d.y, d.x);
            const float length = glm::length(side);
            // Two targets in one place give no side to step to.
            if (length > 1e-5f) {
                carrierState->correctedPoint = here - side / length * kSidestep;
                const float step = platform::engine().time().fixedDeltaTime() * kSidestepRate;
                state->curTargetPoint +=
                    (carrierState->correctedPoint - state->curTargetPoint) * step;
            }
        }
    }
    SimpleMob::fixedUpdate();
}

void ShieldMob::OnShieldLose() {
    carrierState->behaviourActivated = true;
    if (shieldDef.afterDeathBehaviour != BehaviourType::SelfDestroy) return;
    SetSpeed(Speed() * kRamSpeedFactor);
    def.moveType = MoveTypes::NonStop;
    def.preferableDistance = 0;
    def.Acceleration *= kRamAccelerationFactor;
    // A kinematic body touches nothing that stands still, so the rammer would pass through the
    // cruiser's blocks: it flies as a body that meets them from now on.
    if (platform::RigidBody2D* body = state->rb.get()) {
        body->setGravityScale(0);
        body->setIsKinematic(false);
    }
}

void ShieldMob::onCollisionEnter(const platform::Collision& collision) {
    const platform::Node* other = collision.node();
    if (!other || !rammable(*other)) return;
    const PowerShield* shield = shieldDef.powerShield.get();
    const platform::Collider* own = collision.ownCollider;
    if (shield && own && own->node() == shield->node()) return;
    if (!carrierState->behaviourActivated ||
        shieldDef.afterDeathBehaviour != BehaviourType::SelfDestroy) {
        return;
    }
    Entity* self = state->en.get();
    if (!self || self->killed) return;
    if (Killable* hit = other->getBehaviourInParent<Killable>()) {
        hit->SetHealth(hit->Health() - self->MaxHealth * shieldDef.SelfDestructionDamage);
    }
    self->Kill(true);
}

void ShieldMob::OnDeath() {
    if (PowerShield* shield = shieldDef.powerShield.get()) {
        shield->node()->setParent(nullptr, true);
        shield->Kill(true);
    }
    SimpleMob::OnDeath();
    leaveList();
}

void ShieldMob::onDestroy() {
    SimpleMob::onDestroy();
    leaveList();
}

void ShieldMob::leaveList() {
    if (!carrierState->listed) return;
    carrierState->listed = false;
    std::erase_if(Common::shieldMobs, [this](const platform::Ref<ShieldMob>& m) {
        return m.get() == this || !m.get();
    });
}
