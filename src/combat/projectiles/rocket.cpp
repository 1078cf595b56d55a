/*
 * Steers a projectile by turning its velocity a limited angle per physics step, without changing
 * its speed. Each step looks for a target if the rocket lacks one and may search itself, turns
 * towards it, or towards the node's up axis without one, and then orients the body by the new
 * velocity.
 */
#include "combat/projectiles/rocket.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <numbers>

#include "combat/game_clock.h"
#include "core/common_collections.h"
#include "platform/engine.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// v turned towards the direction of towards by at most maxRadians, keeping its length.
glm::vec2 rotateTowards(glm::vec2 v, glm::vec2 towards, float maxRadians) {
    if (v == glm::vec2(0) || towards == glm::vec2(0)) return v;
    float delta = std::atan2(towards.y, towards.x) - std::atan2(v.y, v.x);
    // Take the short way round: from 170 to -170 degrees is -340, which becomes 20.
    if (delta > kPi) delta -= 2 * kPi;
    if (delta < -kPi) delta += 2 * kPi;
    const float step = std::fabs(delta) <= maxRadians ? delta : std::copysign(maxRadians, delta);
    const float c = std::cos(step);
    const float s = std::sin(step);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// The unsigned angle between two vectors in degrees (0..180); 0 when either is zero.
float angleDegrees(glm::vec2 a, glm::vec2 b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths <= 0) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 180 / kPi;
}

}  // namespace

void Rocket::FindTarget() {
    const float now = combat::GameClock();
    if (now < rocketState->lastSearchTime + rocketDef.reSearchDeltaTime) return;
    // Set even when nothing is found, so failed searches are spaced out as well.
    rocketState->lastSearchTime = now;
    if (!rocketState->targets) {
        rocketState->target = nullptr;
        return;
    }
    const glm::vec2 from(node()->position());
    const glm::vec2 heading = state->rb ? state->rb->velocity() : glm::vec2(0);
    auto score = [heading](const platform::Ref<Entity>& e, glm::vec2 at) {
        const Entity* entity = e.get();
        if (!entity) return std::numeric_limits<float>::lowest();
        const glm::vec2 to = glm::vec2(entity->node()->position()) - at;
        // Near and straight ahead score highest: 4 units away at 10 degrees gives -160 and beats 2
        // units at 60 degrees with -240.
        return -glm::dot(to, to) * angleDegrees(to, heading);
    };
    const Entity* best = Common::SelectBest(*rocketState->targets, from, score).get();
    // The range is tested on the winner alone; if it is too far, no other candidate is tried.
    if (!best ||
        glm::distance(glm::vec2(best->node()->position()), from) > rocketDef.maxSearchDist) {
        rocketState->target = nullptr;
        return;
    }
    rocketState->target = best->node();
}

void Rocket::fixedUpdate() {
    if (!rocketState->target && rocketDef.SearchTargetSelf) FindTarget();
    platform::RigidBody2D* body = state->rb.get();
    if (!body) return;
    const float dt = platform::engine().time().deltaTime();
    glm::vec2 v = body->velocity();
    if (const platform::Node* aim = rocketState->target.get()) {
        const glm::vec2 to = glm::vec2(aim->position()) - body->position();
        v = rotateTowards(v, to, rocketDef.rotationMultiplyer * dt);
    } else {
        v = rotateTowards(v, glm::vec2(node()->up()), rocketDef.rotationMultiplyer / 3 * dt);
    }
    body->setVelocity(v);
    float angle = std::atan2(v.y, v.x) * 180 / kPi;
    if (angle < 0) angle += 360;
    body->setRotation(angle + rocketDef.startRotation);
}
