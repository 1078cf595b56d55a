/*
 * Runs a turret whose shots restore health instead of taking it. fixedUpdate drives the rest: at
 * intervals it lets ManageTargets keep or replace the target, then turns the gun, casts a ray and
 * calls Shoot() once isTarget accepts a hit. FindTarget sets two linked values, state->target (the
 * node aimed at) and healState->enTarget (the entity that gets the healing). CreateShot relies on
 * enTarget and on the touchingTarget flag that fixedUpdate raises before shooting.
 */
#include "combat/turrets/heal_gun.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/game_clock.h"
#include "combat/shuttle_ref.h"
#include "combat/turrets/turret_grades.h"
#include "core/common_log.h"
#include "core/services/service.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "energy/power_node.h"

namespace {
constexpr float kHealRayLength = 250;
}

void HealGun::DamageInto(std::span<float> out) const {
    Gun::DamageInto(out);
    // Taking the absolute value first keeps the sign negative whatever the base gun yields: 12 and
    // -12 both become -12.
    for (float& v : out) v = -std::abs(v);
}

void HealGun::InitGrades() {
    Entity* owner = state->thisEn.get();
    // An owner that is absent or not the player's leaves the flag unset, so a later call can still
    // apply the grades; once set, it stops them from being applied twice.
    if (!owner || !owner->Player || state->_gradesWereInit) return;
    state->_gradesWereInit = true;
    services::service<TurretGrades>().ApplyGrades(*this, 0.5f);
}

void HealGun::start() {
    Gun::start();
    healState->contacts.reserve(16);
}

void HealGun::FindTarget(float maxDist) {
    healState->candidates.clear();
    for (Block* block : Common::AllBlocks) healState->candidates.emplace_back(block);
    if (healDef.canHealShuttle && Common::myShip) healState->candidates.push_back(Common::myShip);
    // The gun's own entity is taken out, so a damaged heal gun never selects itself.
    const Entity* own = state->thisEn.get();
    std::erase_if(healState->candidates,
                  [own](const platform::Ref<Entity>& e) { return e.get() == own; });
    // Cleared before the search, so a non-null target afterwards means that this search found one.
    state->target = nullptr;
    Gun::FindTarget(healState->candidates, maxDist, &healDef.selector);
    Killable* chosen = state->targetKillable.get();
    // targetKillable is not reset here, so it counts only when a target was found; a killable that
    // is not an Entity gives null.
    healState->enTarget = state->target ? dynamic_cast<Entity*>(chosen) : nullptr;
}

void HealGun::ManageTargets() {
    if (!node()->activeInHierarchy()) return;
    Entity* healed = healState->enTarget.get();
    // A target is kept only while it is alive, still damaged and within the gun's turning reach. A
    // fully healed one is dropped here and a new search starts.
    const bool keep = !def.forceSearchForTarget && state->target && healed && healed->IsAlive() &&
                      healed->Health() != healed->MaxHealth &&
                      CanRotateToTarget(state->target.get());
    if (!keep) FindTarget(def.maxDistanceToTarget);
}

void HealGun::hideBeam() {
    if (platform::Node* end = def.LaserEnd.get()) end->setActive(false);
    // Only the renderer is switched off; fixedUpdate still takes the ray's origin and direction
    // from the beam's node.
    if (platform::LineRenderer* beam = def.LaserBeam.get()) beam->setEnabled(false);
}

bool HealGun::isTarget(const platform::Node* hitNode) {
    if (!hitNode) {
        Common::DebugLogWarning("null transform searched");
        return false;
    }
    // A target lost since the last update is searched for at once. The search rewrites the
    // candidates and enTarget but not contacts, which fixedUpdate is iterating over during this
    // call.
    if (!state->target) {
        FindTarget(def.maxDistanceToTarget);
        if (!state->target) return false;
    }
    const platform::Node* aim = state->target.get();
    // The collider may sit on a part below the aimed node or on a parent above it, so both
    // directions are tested.
    return hitNode == aim || hitNode->isChildOf(aim) || aim->isChildOf(hitNode);
}

void HealGun::fixedUpdate() {
    if (!state->created) return;
    const float now = combat::GameClock();
    if (now > state->lastTargetUpdateTime + def.AutoTurretUpdateTime) {
        ManageTargets();
        state->lastTargetUpdateTime = now;
    }
    if (!healState->enTarget) {
        hideBeam();
        return;
    }
    if (def.canRotate) Rotation();
    PowerNode* store = ownerNode();
    // The comparison is strict: a store holding exactly energyPerShot does not fire.
    if (store && store->Energy() > def.energyPerShot) {
        platform::LineRenderer* beam = def.LaserBeam.get();
        const platform::Node& from = beam ? *beam->node() : *node();
        const glm::vec2 origin(from.position());
        platform::Physics2D::RaycastAll(origin, glm::vec2(from.up()), kHealRayLength,
                                        healDef.cont.layerMask, healState->contacts);
        for (const platform::RaycastHit2D& hit : healState->contacts) {
            // Other colliders on the ray are passed over, so blocks standing between the gun and
            // its target do not stop the beam.
            if (!hit.collider || !isTarget(hit.collider->node())) continue;
            if (beam) {
                beam->setEnabled(true);
                // Point 1 lies on the y axis at the hit's distance: a hit offset by (3, 4) from
                // the origin gives (0, 5, 0).
                beam->SetPosition(1, {0, glm::distance(origin, hit.point), 0});
            }
            if (platform::Node* end = def.LaserEnd.get()) {
                end->setPosition({hit.point, 0});
                end->setActive(true);
            }
            // Must be set before Shoot(), because CreateShot does nothing while the flag is false.
            healState->touchingTarget = true;
            Shoot();
            return;
        }
    }
    hideBeam();
    healState->touchingTarget = false;
}

void HealGun::CreateShot() {
    if (!state->thisEn || !healState->touchingTarget) return;
    Entity* healed = healState->enTarget.get();
    if (!healed) return;
    float amount[kDamageTypeCount];
    DamageInto(amount);
    // With the default factor 0.25, an entry of -40 heals the shuttle by 10.
    if (healed == Common::myShip.get()) {
        for (float& v : amount) v *= healDef.shuttleHealPower;
    }
    healed->GetDamage(amount);
}
