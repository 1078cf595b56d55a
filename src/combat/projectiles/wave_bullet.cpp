#include "combat/projectiles/wave_bullet.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "combat/game_clock.h"
#include "combat/killable.h"
#include "platform/engine.h"

void WaveBullet::creationStep() {
    if (started) return;
    started = true;
    startScale = node()->localScale();
    sprr = node()->getBehaviourInChildren<platform::SpriteRenderer>(true);
}

void WaveBullet::Init(float lifeSpan, glm::vec2 addSpeed, float baseSpeed) {
    Bullet::Init(lifeSpan, addSpeed, baseSpeed);
    creationStep();
    platform::SpriteRenderer* sprite = sprr.get();
    if (sprite && startCol != glm::vec4(0)) sprite->color = startCol;
    node()->setLocalScale(startScale);
    currentTargetCount = 0;
    initTime = Common::GameClock();
    if (sprite) {
        startCol = sprite->color;
        targetColor = glm::vec4(glm::vec3(startCol), 0);
    }
    launchDamage_ = Damage;
    damaged_.clear();
    damaged_.reserve(static_cast<std::size_t>(std::max(maxTargets, 0)));
}

void WaveBullet::fixedUpdate() {
    const float elapsed = Common::GameClock() - initTime;
    node()->setLocalScale(startScale + glm::vec3(1, 1, 0) * elapsed * sizeOverTime);
    if (CurrentAdd.a > 0) {
        if (HitColorDuration > 0) {
            const float dt = platform::engine().time().deltaTime();
            CurrentAdd -= ColorAddOnHit * (dt / HitColorDuration);
        }
        // The last decay step would overshoot into a lasting tint of negative colour.
        if (HitColorDuration <= 0 || CurrentAdd.a <= 0) CurrentAdd = glm::vec4(0);
        CurrentAdd = glm::max(CurrentAdd, glm::vec4(0));
    }
    platform::SpriteRenderer* sprite = sprr.get();
    if (hasTransparencyGradient && sprite) {
        const float span = lifeTime - gradientStartTime;
        const float into = elapsed - gradientStartTime;
        const float t = span > 0 ? std::clamp(into / span, 0.0f, 1.0f) : (into >= 0 ? 1.0f : 0.0f);
        sprite->color = glm::mix(startCol, targetColor, t) + CurrentAdd;
    }
}

void WaveBullet::onTriggerEnter(platform::Collider& other) {
    for (const auto& done : damaged_) {
        if (done.get() == &other) return;
    }
    if (currentTargetCount < maxTargets) {
        damaged_.emplace_back(&other);
        if (platform::Node* n = other.node()) {
            if (Killable* hit = n->getBehaviourInParent<Killable>()) hit->GetDamage(Damage);
        }
        const float keep = 1 - damageLosePercentPerHit / 100;
        for (float& d : Damage) d *= keep;
        if (ColorAddOnHit.a > 0) CurrentAdd = ColorAddOnHit;
        ++currentTargetCount;
        return;
    }
    if (!dieInstantlyOnTargetOverflow) return;
    const glm::vec2 at = closestPointOf(other);
    returner.stop();
    BackToPool();
    PlaceExplosion({at, 0});
}

glm::vec2 WaveBullet::closestPointOf(platform::Collider& other) {
    const glm::vec2 from(node()->position());
    const platform::Node* n = other.node();
    if (!n) return from;
    const glm::vec2 to = glm::vec2(n->position()) - from;
    const float length = glm::length(to);
    if (length <= 0) return from;
    // Along the line to the other's centre, its outline is where the ray enters it; a wave
    // whose centre is already inside it is the closest point itself.
    platform::Physics2D::RaycastAll(from, to, length, platform::Layers::kAllLayers, hits_);
    for (const platform::RaycastHit2D& hit : hits_) {
        if (hit.collider == &other) return hit.point;
    }
    return from;
}

void WaveBullet::FlightEnded() {
    if (launchDamage_.size() == Damage.size()) {
        std::copy(launchDamage_.begin(), launchDamage_.end(), Damage.begin());
    }
}

void WaveBullet::remapReferences(const platform::CloneMap& map) {
    Bullet::remapReferences(map);
    map.remap(sprr);
}
