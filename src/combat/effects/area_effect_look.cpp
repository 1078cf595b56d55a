/*
 * Draws an area effect from the time since it was shown. onEnable stamps that time, restarts the
 * bursts and picks a direction for each arc; lateUpdate then derives the disc's alpha and the
 * arcs' ends from it. Directions and arcs are paired by index. Each showing takes one number per
 * arc from the engine's shared random source, so the number of arcs affects later draws.
 */
#include "combat/effects/area_effect_look.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/game_clock.h"
#include "platform/engine.h"
#include "platform/node.h"

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
}  // namespace

float AreaEffectLook::discAlphaAt(float elapsed) const {
    const float swing = 0.5f * (1 + std::sin(kTwoPi * def.pulseRate * elapsed));
    // The pulse only lowers the alpha: 0.5 with a pulse of 0.3 swings between 0.5 and 0.35.
    const float pulsed = def.discColor.a * (1 - std::clamp(def.pulse, 0.0f, 1.0f) * swing);
    const float fadeFrom = def.lifeTime * 0.75f;
    // A life of zero or less never fades, which also keeps the division below from a zero divisor.
    if (elapsed <= fadeFrom || def.lifeTime <= 0) return pulsed;
    // With a life of 1 the fade starts at 0.75, and at 0.875 half the alpha is left.
    const float left = std::clamp((def.lifeTime - elapsed) / (def.lifeTime - fadeFrom), 0.0f, 1.0f);
    return pulsed * left;
}

void AreaEffectLook::awake() {
    state->arcDirections.assign(def.arcs.size(), glm::vec2(0, 1));
}

void AreaEffectLook::onEnable() {
    state->shownAt = combat::GameClock();
    for (const auto& ref : def.bursts) {
        if (platform::ParticleSystem* burst = ref.get()) burst->Simulate(0, false, true);
    }
    // Makes the directions match the arcs again if their number changed after awake.
    if (state->arcDirections.size() != def.arcs.size()) awake();
    platform::Random& random = platform::engine().random();
    for (glm::vec2& direction : state->arcDirections) {
        const float angle = random.Range(0.0f, kTwoPi);
        direction = {std::cos(angle), std::sin(angle)};
    }
    placeArcs();
    // Sets the disc at once, so it does not start with the alpha left from the last showing.
    lateUpdate();
}

void AreaEffectLook::lateUpdate() {
    if (platform::SpriteRenderer* disc = def.disc.get()) {
        glm::vec4 color = def.discColor;
        color.a = discAlphaAt(combat::GameClock() - state->shownAt);
        disc->color = color;
    }
    // A pooled explosion is shown where its projectile was, then moved to the hit point.
    placeArcs();
}

void AreaEffectLook::placeArcs() {
    const glm::vec3 centre = node()->position();
    for (std::size_t k = 0; k < def.arcs.size() && k < state->arcDirections.size(); ++k) {
        Lightning* arc = def.arcs[k].get();
        if (!arc) continue;
        arc->Source = centre;
        arc->Target = centre + glm::vec3(state->arcDirections[k] * def.radius, 0);
    }
}

// Points a clone at its own bursts, disc and arcs; otherwise it could go on driving those of the
// object it was copied from.
void AreaEffectLook::remapReferences(const platform::CloneMap& map) {
    for (auto& burst : def.bursts) map.remap(burst);
    map.remap(def.disc);
    for (auto& arc : def.arcs) map.remap(arc);
}
