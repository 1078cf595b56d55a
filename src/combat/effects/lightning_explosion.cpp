/*
 * Turns the appearance of a lightning effect into a delayed power cut for cruiser blocks near it.
 * Each enabling gives the particle material a new random seed and schedules DisableNodesInRange,
 * which measures from where the blast is at that later moment.
 */
#include "combat/effects/lightning_explosion.h"

#include <numbers>

#include "core/common_time.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "energy/power_node.h"
#include "platform/clone.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"

void LightningExplosion::awake() {
    if (state->mat) return;
    platform::ParticleSystem* particles = def.prtclSystem.get();
    if (!particles) return;
    state->mat = &particles->material();
    state->mat->name = "GoodTrail" + std::to_string(platform::engine().random().Range(0, 100));
}

void LightningExplosion::onEnable() {
    // Waking leaves no material when the particle reference is empty, so each showing tries again
    // until there is one.
    if (!state->mat) awake();
    if (state->mat) {
        state->mat->SetFloat(
            "_Seed", platform::engine().random().Range(0.0f, 10 * std::numbers::pi_v<float>));
    }
    platform::Ref<LightningExplosion> self = this;
    Common::doSmthLater(
        [self] {
            if (LightningExplosion* blast = self.get()) blast->DisableNodesInRange();
        },
        def.disableStartOffset, this, false);
}

void LightningExplosion::DisableNodesInRange() {
    const glm::vec3 here = node()->position();
    for (Block* block : Common::AllBlocks) {
        if (!block) continue;
        PowerNode* energy = block->powerNode.get();
        if (!energy) continue;
        const glm::vec3 there = block->node()->position();
        // Only x and y count, and the edge is outside: with radius 1.5, a block at dx 1, dy 1
        // gives 2 < 2.25 and is cut, one at dx 1.5, dy 0 is not.
        const float dx = there.x - here.x;
        const float dy = there.y - here.y;
        if (dx * dx + dy * dy < def.radius * def.radius)
            energy->DisableForTime(def.disableTime, false);
    }
}

void LightningExplosion::remapReferences(const platform::CloneMap& map) {
    map.remap(def.prtclSystem);
}
