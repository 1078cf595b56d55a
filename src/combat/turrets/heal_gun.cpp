#include "combat/turrets/heal_gun.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/game_clock.h"
#include "combat/turrets/turret_grades.h"
#include "core/common_log.h"
#include "core/services/service.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "energy/power_node.h"
#include "combat/shuttle_ref.h"

namespace {
constexpr float kHealRayLength = 250;
}

HealGun::HealGun(const HealGun& other)
    : Cloneable(other),
      cont(other.cont),
      canHealShuttle(other.canHealShuttle),
      shuttleHealPower(other.shuttleHealPower),
      selector(other.selector) {}

void HealGun::DamageInto(std::span<float> out) const {
    Gun::DamageInto(out);
    for (float& v : out) v = -std::abs(v);
}

void HealGun::InitGrades() {
    Entity* owner = thisEn.get();
    if (!owner || !owner->Player || _gradesWereInit) return;
    _gradesWereInit = true;
    services::service<TurretGrades>().ApplyGrades(*this, 0.5f);
}

void HealGun::start() {
    Gun::start();
    contacts.reserve(16);
}

void HealGun::FindTarget(float maxDist) {
    candidates_.clear();
    for (Block* block : Common::AllBlocks) candidates_.emplace_back(block);
    if (canHealShuttle && Common::myShip) candidates_.push_back(Common::myShip);
    const Entity* own = thisEn.get();
    std::erase_if(candidates_, [own](const platform::Ref<Entity>& e) { return e.get() == own; });
    target = nullptr;
    Gun::FindTarget(candidates_, maxDist, &selector);
    Killable* chosen = targetKillable.get();
    enTarget = target ? dynamic_cast<Entity*>(chosen) : nullptr;
}

void HealGun::ManageTargets() {
    if (!node()->activeInHierarchy()) return;
    Entity* healed = enTarget.get();
    const bool keep = !forceSearchForTarget && target && healed && healed->IsAlive() &&
                      healed->Health() != healed->MaxHealth && CanRotateToTarget(target.get());
    if (!keep) FindTarget(maxDistanceToTarget);
}

void HealGun::hideBeam() {
    if (platform::Node* end = LaserEnd.get()) end->setActive(false);
    if (platform::LineRenderer* beam = LaserBeam.get()) beam->setEnabled(false);
}

bool HealGun::isTarget(const platform::Node* hitNode) {
    if (!hitNode) {
        Common::DebugLogWarning("null transform searched");
        return false;
    }
    if (!target) {
        FindTarget(maxDistanceToTarget);
        if (!target) return false;
    }
    const platform::Node* aim = target.get();
    return hitNode == aim || hitNode->isChildOf(aim) || aim->isChildOf(hitNode);
}

void HealGun::fixedUpdate() {
    if (!created_) return;
    const float now = Common::GameClock();
    if (now > lastTargetUpdateTime + AutoTurretUpdateTime) {
        ManageTargets();
        lastTargetUpdateTime = now;
    }
    if (!enTarget) {
        hideBeam();
        return;
    }
    if (canRotate) Rotation();
    PowerNode* store = ownerNode();
    if (store && store->Energy() > energyPerShot) {
        platform::LineRenderer* beam = LaserBeam.get();
        const platform::Node& from = beam ? *beam->node() : *node();
        const glm::vec2 origin(from.position());
        platform::Physics2D::RaycastAll(origin, glm::vec2(from.up()), kHealRayLength,
                                        cont.layerMask, contacts);
        for (const platform::RaycastHit2D& hit : contacts) {
            if (!hit.collider || !isTarget(hit.collider->node())) continue;
            if (beam) {
                beam->setEnabled(true);
                beam->SetPosition(1, {0, glm::distance(origin, hit.point), 0});
            }
            if (platform::Node* end = LaserEnd.get()) {
                end->setPosition({hit.point, 0});
                end->setActive(true);
            }
            touchingTarget = true;
            Shoot();
            return;
        }
    }
    hideBeam();
    touchingTarget = false;
}

void HealGun::CreateShot() {
    if (!thisEn || !touchingTarget) return;
    Entity* healed = enTarget.get();
    if (!healed) return;
    float amount[kDamageTypeCount];
    DamageInto(amount);
    if (healed == Common::myShip.get()) {
        for (float& v : amount) v *= shuttleHealPower;
    }
    healed->GetDamage(amount);
}
