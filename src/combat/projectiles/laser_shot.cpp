/*
 * Keeps a beam pulse attached to its barrel and deals its damage over time. Enabling resets the
 * clock, the part counter and the penetration. Each physics step then copies the barrel's pose,
 * casts a ray in processHit, places the beam's end and deals a part when one is due, before
 * setting the beam's width and the spark's opacity. Without a source the pose and hit test are
 * skipped, while width and opacity still follow the clock.
 */
#include "combat/projectiles/laser_shot.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "combat/game_clock.h"
#include "combat/killable.h"
#include "platform/engine.h"

void LaserShot::awake() {
    if (platform::Node* end = laserDef.laserEnd.get()) {
        laserState->laserEndSprite = end->getBehaviourInChildren<platform::SpriteRenderer>(true);
    }
    // Points 0 and 1 are written later, so the line needs at least two.
    if (platform::LineRenderer* beam = laserDef.laserRend.get()) {
        if (beam->positionCount() < 2) beam->setPositionCount(2);
    }
    laserState->part.assign(kDamageTypeCount, 0.0f);
}

// Runs per activation, so a reused pulse can deal its parts again.
void LaserShot::onEnable() {
    const float r = platform::engine().random().Range(-laserDef.PenetrationRandomnessPercent,
                                                      laserDef.PenetrationRandomnessPercent);
    // With a depth of 0.2 and 50 percent randomness the result lies between 0.1 and 0.3.
    laserState->currentPenetration = laserDef.PenetrationDepth * (100 + r) / 100;
    if (platform::Node* end = laserDef.laserEnd.get()) end->setActive(false);
    laserState->currentIteration = 0;
    laserState->StartTime = combat::GameClock();
}

void LaserShot::fixedUpdate() {
    platform::Node* from = laserState->source.get();
    platform::LineRenderer* beam = laserDef.laserRend.get();
    if (from) {
        // The pose must be set before any beam point is computed, as both points are converted
        // into this node's local space.
        node()->setRotation(from->rotation());
        node()->setPosition(from->position());
        if (beam) {
            const glm::vec3 local = node()->inverseTransformPoint(from->position());
            beam->SetPosition(0, {local.x, local.y, laserDef.Z_pos});
        }
        processHit(*from);
    }
    const float width =
        laserDef.LaserWidthOverTime.Evaluate(combat::GameClock() - laserState->StartTime);
    if (beam) {
        beam->startWidth = width;
        beam->endWidth = width;
    }
    platform::SpriteRenderer* spark = laserState->laserEndSprite.get();
    if (laserDef.changeEndAlpha && spark) {
        // A width of 0.05 with maxWidth 0.1 gives 0.5. A maxWidth of 0 or less counts as fully
        // opaque, which avoids dividing by it.
        const float alpha = laserDef.maxWidth > 0 ? width / laserDef.maxWidth : 1.0f;
        spark->color.a = laserState->Miss ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    }
}

void LaserShot::processHit(const platform::Node& from) {
    const glm::vec2 origin(from.position());
    const glm::vec2 ahead(from.up());
    laserState->laserHit = platform::Physics2D::Raycast(origin, ahead, kRayLength, laserDef.lmask);
    laserState->Miss = laserState->laserHit.collider == nullptr;
    // A miss leaves before any damage. The spark is not deactivated here; fixedUpdate makes it
    // transparent if changeEndAlpha is set.
    if (laserState->Miss) {
        setBeamEnd(origin + ahead * kMissLength);
        return;
    }
    // Past the hit point, away from the beam's start; a hit right at the start goes on along
    // the barrel.
    const glm::vec2 toHit = laserState->laserHit.point - glm::vec2(node()->position());
    const float distance = glm::length(toHit);
    const glm::vec2 onward = distance > 0 ? toHit / distance : glm::normalize(ahead);
    const glm::vec2 end = laserState->laserHit.point + onward * laserState->currentPenetration;
    setBeamEnd(end);
    if (platform::Node* spark = laserDef.laserEnd.get()) {
        spark->setActive(true);
        // The spark keeps its own z, so only x and y follow the beam's end.
        spark->setPosition({end, spark->position().z});
    }

    const float span = laserDef.timeBorders.y - laserDef.timeBorders.x;
    const float elapsed = combat::GameClock() - laserState->StartTime;
    if (laserDef.DamageIterations > 1) {
        // With 4 parts over a span of 1 s, they fall due just after 0, 0.25, 0.5 and 0.75 s. At
        // most one is dealt per physics step, so parts that fell due during a miss follow one by
        // one once something is hit.
        if (laserState->currentIteration < laserDef.DamageIterations &&
            static_cast<float>(laserState->currentIteration) <
                elapsed / span * static_cast<float>(laserDef.DamageIterations)) {
            dealPart();
            ++laserState->currentIteration;
        }
    } else if (elapsed >= span * 0.5f && laserState->currentIteration == 0) {
        dealPart();
        laserState->currentIteration = 1;
    }
}

// Converts a world point into the pulse's local space, with z taken from Z_pos instead of the
// conversion.
void LaserShot::setBeamEnd(glm::vec2 worldEnd) {
    platform::LineRenderer* beam = laserDef.laserRend.get();
    if (!beam) return;
    const glm::vec3 local = node()->inverseTransformPoint({worldEnd, 0});
    beam->SetPosition(1, {local.x, local.y, laserDef.Z_pos});
}

// Hits on something without a Killable deal nothing, yet processHit still counts the part as used.
void LaserShot::dealPart() {
    platform::Node* hitNode =
        laserState->laserHit.collider ? laserState->laserHit.collider->node() : nullptr;
    if (!hitNode) return;
    // Only the hit collider's own node is searched, not its parents.
    Killable* hit = hitNode->getBehaviour<Killable>();
    if (!hit) return;
    // A pulse set to no parts at all deals its damage whole, not divided by zero.
    const float share = 1.0f / static_cast<float>(std::max(laserDef.DamageIterations, 1));
    laserState->part.resize(def.Damage.size());
    // Each type is split evenly: 12 damage in 4 iterations gives 3 per part.
    for (std::size_t i = 0; i < def.Damage.size(); ++i) laserState->part[i] = def.Damage[i] * share;
    hit->GetDamage(laserState->part);
}

// Points a copy at its own beam and spark; otherwise it would go on using those of the node it was
// copied from.
void LaserShot::remapReferences(const platform::CloneMap& map) {
    map.remap(laserDef.laserRend);
    map.remap(laserDef.laserEnd);
}
