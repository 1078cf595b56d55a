/*
 * Grows and fades a pooled wave while it damages what it overlaps. Init resets what a former
 * flight left behind, each physics step then derives scale and colour from the time since launch,
 * and each new target takes damage and weakens what the next one gets. FlightEnded puts the launch
 * damage back, so the wave can be used again.
 */
#include "combat/projectiles/wave_bullet.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "combat/game_clock.h"
#include "combat/killable.h"
#include "platform/engine.h"

void WaveBullet::creationStep() {
    // Both awake and Init call this, and only the first call may read the scale, before growth has
    // changed it.
    if (waveState->started) return;
    waveState->started = true;
    waveState->startScale = node()->localScale();
    waveState->sprr = node()->getBehaviourInChildren<platform::SpriteRenderer>(true);
}

void WaveBullet::Init(float lifeSpan, glm::vec2 addSpeed, float baseSpeed) {
    Bullet::Init(lifeSpan, addSpeed, baseSpeed);
    creationStep();
    platform::SpriteRenderer* sprite = waveState->sprr.get();
    // A startCol of all zeros means no colour was saved yet; later flights restore the saved one
    // before it is read again below.
    if (sprite && waveState->startCol != glm::vec4(0)) sprite->color = waveState->startCol;
    node()->setLocalScale(waveState->startScale);
    waveState->currentTargetCount = 0;
    waveState->initTime = combat::GameClock();
    if (sprite) {
        waveState->startCol = sprite->color;
        waveState->targetColor = glm::vec4(glm::vec3(waveState->startCol), 0);
    }
    waveState->launchDamage = def.Damage;
    waveState->damaged.clear();
    waveState->damaged.reserve(static_cast<std::size_t>(std::max(waveDef.maxTargets, 0)));
}

void WaveBullet::fixedUpdate() {
    const float elapsed = combat::GameClock() - waveState->initTime;
    // Computed from startScale, not from the current scale: after 1 second at 0.5, x and y are 0.5
    // larger.
    node()->setLocalScale(waveState->startScale +
                          glm::vec3(1, 1, 0) * elapsed * waveDef.sizeOverTime);
    if (waveState->CurrentAdd.a > 0) {
        if (waveDef.HitColorDuration > 0) {
            const float dt = platform::engine().time().deltaTime();
            // At a duration of 0.1 seconds, a step of 0.02 takes off a fifth of the tint.
            waveState->CurrentAdd -= waveDef.ColorAddOnHit * (dt / waveDef.HitColorDuration);
        }
        // The last decay step would overshoot into a lasting tint of negative colour.
        if (waveDef.HitColorDuration <= 0 || waveState->CurrentAdd.a <= 0)
            waveState->CurrentAdd = glm::vec4(0);
        waveState->CurrentAdd = glm::max(waveState->CurrentAdd, glm::vec4(0));
    }
    platform::SpriteRenderer* sprite = waveState->sprr.get();
    if (waveDef.hasTransparencyGradient && sprite) {
        const float span = waveDef.lifeTime - waveDef.gradientStartTime;
        const float into = elapsed - waveDef.gradientStartTime;
        // With a fade from 0.5 to 1.5 seconds, t is 0.5 at 1 second; with no span the colour
        // switches at the start time.
        const float t = span > 0 ? std::clamp(into / span, 0.0f, 1.0f) : (into >= 0 ? 1.0f : 0.0f);
        sprite->color =
            glm::mix(waveState->startCol, waveState->targetColor, t) + waveState->CurrentAdd;
    }
}

void WaveBullet::onTriggerEnter(platform::Collider& other) {
    for (const auto& done : waveState->damaged) {
        if (done.get() == &other) return;
    }
    if (waveState->currentTargetCount < waveDef.maxTargets) {
        // A collider without a Killable is recorded too and uses up a target.
        waveState->damaged.emplace_back(&other);
        if (platform::Node* n = other.node()) {
            if (Killable* hit = n->getBehaviourInParent<Killable>()) hit->GetDamage(def.Damage);
        }
        // Losing 35 percent each time, 100 becomes 65, then 42.25.
        const float keep = 1 - waveDef.damageLosePercentPerHit / 100;
        for (float& d : def.Damage) d *= keep;
        if (waveDef.ColorAddOnHit.a > 0) waveState->CurrentAdd = waveDef.ColorAddOnHit;
        ++waveState->currentTargetCount;
        return;
    }
    if (!waveDef.dieInstantlyOnTargetOverflow) return;
    const glm::vec2 at = closestPointOf(other);
    state->returner.stop();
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
    platform::Physics2D::RaycastAll(from, to, length, platform::Layers::kAllLayers,
                                    waveState->hits);
    // The ray may cross other colliders first, so only a hit on this one counts.
    for (const platform::RaycastHit2D& hit : waveState->hits) {
        if (hit.collider == &other) return hit.point;
    }
    return from;
}

void WaveBullet::FlightEnded() {
    if (waveState->launchDamage.size() == def.Damage.size()) {
        std::copy(waveState->launchDamage.begin(), waveState->launchDamage.end(),
                  def.Damage.begin());
    }
}
