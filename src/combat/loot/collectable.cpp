/*
 * Pulls pickups towards the shuttle's collector and applies their effect once they are close
 * enough. Each physics step first shrinks a pickup near the end of its life time, then runs
 * MoveToMyShip and, if nothing was collected, ScaleOnApproach. MoveToMyShip calls the virtual
 * OnCollect, where subclasses add their effect around the base's sound and destruction. The step
 * needs a shuttle and a collector node; without them only the life time shrinking runs.
 */
#include "combat/loot/collectable.h"

#include <algorithm>
#include <cmath>

#include "combat/game_clock.h"
#include "combat/shuttle_ref.h"
#include "core/common_state.h"
#include "core/services/service.h"
#include "core/services/shuttle_state.h"
#include "platform/engine.h"
#include "platform/node.h"

void Collectable::start() {
    state->started = true;
    state->generationTime = combat::GameClock();
    state->audioSource = Common::SFXSource;
    if (def.lifeTime > 0) platform::engine().destroy(node(), def.lifeTime);
}

// Before start has run this does nothing, as start sets the time itself.
void Collectable::onEnable() {
    if (state->started) state->generationTime = combat::GameClock();
}

// Plays through the source taken from Common in start, so destroying the pickup does not take the
// source with it.
void Collectable::PlayCollectSound() {
    platform::AudioSource* source = state->audioSource.get();
    if (def.mute || !source) return;
    source->clip = def.onCollectSound;
    source->Play();
}

void Collectable::OnCollect() {
    PlayCollectSound();
    platform::engine().destroy(node());
}

void Collectable::MoveToMyShip() {
    const ShuttleState& shuttle = services::service<ShuttleState>();
    const platform::Node* collector = shuttle.CollectorNode();
    if (!collector) return;
    const glm::vec3 here = node()->position();
    state->diff = here - collector->position();
    const float d2 = state->diff.x * state->diff.x + state->diff.y * state->diff.y;
    const float m = shuttle.CogMagnetDist();
    // Distances are compared squared, in x and y only, so a difference in z never keeps a pickup
    // out of reach.
    if (d2 >= m * m) return;
    const float c = shuttle.CogCollectDist();
    if (d2 < c * c) {
        // Set before OnCollect, as fixedUpdate checks it to leave a collected pickup unmoved and
        // unscaled.
        state->collected = true;
        OnCollect();
        return;
    }
    // The pull grows as the pickup nears the collector, and never overshoots it.
    const float dt = platform::engine().time().fixedDeltaTime();
    // With followSpeed 1, magnet distance 4, distance 2 and dt 0.02 the step is 1 * 2 * 0.02 =
    // 0.04, below the default maxMove of 0.2.
    const float step = std::min(def.followSpeed * std::sqrt(m * m / d2) * dt, def.maxMove);
    const glm::vec3 toCollector = -state->diff;
    const float left = std::sqrt(d2);
    // The final step takes the whole offset, z included; this branch also keeps a distance of 0
    // out of the division.
    const glm::vec3 move =
        step >= left ? toCollector : glm::vec3(toCollector.x, toCollector.y, 0) / left * step;
    node()->setPosition(here + move);
}

void Collectable::ScaleOnApproach() {
    if (!def.scaleDownOnApproach) return;
    const ShuttleState& shuttle = services::service<ShuttleState>();
    const platform::Node* collector = shuttle.CollectorNode();
    const float m = shuttle.CogMagnetDist();
    if (!collector || m <= 0) return;
    const glm::vec3 d = node()->position() - collector->position();
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    // The last term is 1 at the magnet distance, 0.625 at half of it and 0.5 at the collector. It
    // limits the absolute scale, so a pickup at 0.3 stays at 0.3.
    const float s = std::min({node()->localScale().x, 1.0f, 0.5f * d2 / (m * m) + 0.5f});
    node()->setLocalScale({s, s, s});
}

void Collectable::fixedUpdate() {
    if (def.lifeTime > 0) {
        // Shrinks to nothing during its last second, never growing back.
        const float left = state->generationTime + def.lifeTime - combat::GameClock();
        // Seconds left serve directly as the largest scale: a pickup at 0.3 keeps its size until
        // 0.3 s remain, and is at 0.1 with 0.1 s left.
        const float s = std::max(0.0f, std::min(node()->localScale().x, left));
        if (s != node()->localScale().x) node()->setLocalScale({s, s, s});
    }
    if (!Common::myShip || state->collected) return;
    const ShuttleState& shuttle = services::service<ShuttleState>();
    if (!shuttle.CollectorNode()) return;
    if (def.collectableInGhostMode || !shuttle.IsGhost()) MoveToMyShip();
    if (state->collected) return;
    ScaleOnApproach();
}

// The value may have grown through AddMoney since the template was made.
void Cog::OnCollect() {
    Collectable::OnCollect();
    Common::SetMoney(Common::Money() + value);
}

// Collection happens inside the base method, so at full health the kit is neither pulled nor used
// up.
void RepairComplect::MoveToMyShip() {
    const Entity* shuttle = Common::myShip.get();
    if (shuttle && shuttle->Health() != shuttle->MaxHealth) Collectable::MoveToMyShip();
}

// With a maximum of 200 and healPercent 20 this adds 40 health.
void RepairComplect::OnCollect() {
    if (Entity* shuttle = Common::myShip.get()) {
        // The health write clamps it to the maximum.
        shuttle->SetHealth(shuttle->Health() + shuttle->MaxHealth * healPercent / 100);
    }
    Collectable::OnCollect();
}

void Boss1EngineLoot::OnCollect() {
    Common::LevelComplete = true;
    Collectable::OnCollect();
}
