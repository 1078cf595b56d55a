#include "combat/projectiles/laser_shot.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "combat/game_clock.h"
#include "combat/killable.h"
#include "platform/engine.h"

void LaserShot::awake() {
    if (platform::Node* end = laserEnd.get()) {
        laserEndSprite = end->getBehaviourInChildren<platform::SpriteRenderer>(true);
    }
    if (platform::LineRenderer* beam = laserRend.get()) {
        if (beam->positionCount() < 2) beam->setPositionCount(2);
    }
    part_.assign(kDamageTypeCount, 0.0f);
}

void LaserShot::onEnable() {
    const float r = platform::engine().random().Range(-PenetrationRandomnessPercent,
                                                      PenetrationRandomnessPercent);
    currentPenetration = PenetrationDepth * (100 + r) / 100;
    if (platform::Node* end = laserEnd.get()) end->setActive(false);
    currentIteration = 0;
    StartTime = Common::GameClock();
}

void LaserShot::fixedUpdate() {
    platform::Node* from = source.get();
    platform::LineRenderer* beam = laserRend.get();
    if (from) {
        node()->setRotation(from->rotation());
        node()->setPosition(from->position());
        if (beam) {
            const glm::vec3 local = node()->inverseTransformPoint(from->position());
            beam->SetPosition(0, {local.x, local.y, Z_pos});
        }
        processHit(*from);
    }
    const float width = LaserWidthOverTime.Evaluate(Common::GameClock() - StartTime);
    if (beam) {
        beam->startWidth = width;
        beam->endWidth = width;
    }
    platform::SpriteRenderer* spark = laserEndSprite.get();
    if (changeEndAlpha && spark) {
        const float alpha = maxWidth > 0 ? width / maxWidth : 1.0f;
        spark->color.a = Miss ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    }
}

void LaserShot::processHit(const platform::Node& from) {
    const glm::vec2 origin(from.position());
    const glm::vec2 ahead(from.up());
    laserHit = platform::Physics2D::Raycast(origin, ahead, kRayLength, lmask);
    Miss = laserHit.collider == nullptr;
    if (Miss) {
        setBeamEnd(origin + ahead * kMissLength);
        return;
    }
    // Past the hit point, away from the beam's start; a hit right at the start goes on along
    // the barrel.
    const glm::vec2 toHit = laserHit.point - glm::vec2(node()->position());
    const float distance = glm::length(toHit);
    const glm::vec2 onward = distance > 0 ? toHit / distance : glm::normalize(ahead);
    const glm::vec2 end = laserHit.point + onward * currentPenetration;
    setBeamEnd(end);
    if (platform::Node* spark = laserEnd.get()) {
        spark->setActive(true);
        spark->setPosition({end, spark->position().z});
    }

    const float span = timeBorders.y - timeBorders.x;
    const float elapsed = Common::GameClock() - StartTime;
    if (DamageIterations > 1) {
        if (currentIteration < DamageIterations &&
            static_cast<float>(currentIteration) <
                elapsed / span * static_cast<float>(DamageIterations)) {
            dealPart();
            ++currentIteration;
        }
    } else if (elapsed >= span * 0.5f && currentIteration == 0) {
        dealPart();
        currentIteration = 1;
    }
}

void LaserShot::setBeamEnd(glm::vec2 worldEnd) {
    platform::LineRenderer* beam = laserRend.get();
    if (!beam) return;
    const glm::vec3 local = node()->inverseTransformPoint({worldEnd, 0});
    beam->SetPosition(1, {local.x, local.y, Z_pos});
}

void LaserShot::dealPart() {
    platform::Node* hitNode = laserHit.collider ? laserHit.collider->node() : nullptr;
    if (!hitNode) return;
    Killable* hit = hitNode->getBehaviour<Killable>();
    if (!hit) return;
    // A pulse set to no parts at all deals its damage whole, not divided by zero.
    const float share = 1.0f / static_cast<float>(std::max(DamageIterations, 1));
    part_.resize(Damage.size());
    for (std::size_t i = 0; i < Damage.size(); ++i) part_[i] = Damage[i] * share;
    hit->GetDamage(part_);
}

void LaserShot::remapReferences(const platform::CloneMap& map) {
    Bullet::remapReferences(map);
    map.remap(laserRend);
    map.remap(source);
    map.remap(laserEnd);
    map.remap(laserEndSprite);
}
