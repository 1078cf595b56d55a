#include "sim/shuttle_pilot.h"

#include <cmath>
#include <limits>
#include <vector>

#include "combat/entity_registry.h"
#include "combat/loot/collectable.h"
#include "combat/shuttle_ref.h"
#include "core/common_grid.h"
#include "cruiser/block_registry.h"
#include "cruiser/mother_block.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/scene.h"

namespace sim {
namespace {

using platform::KeyCode;
constexpr KeyCode kKeys[5] = {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D, KeyCode::Space};
enum { kUp, kDown, kLeft, kRight, kFire };

/// Seconds of game time between two looks for money.
constexpr double kLookEvery = 0.25;
/// Radians ahead on the circle the shuttle steers for.
constexpr float kLead = 0.6f;
/// A key is held while the wanted direction leans this far along its axis.
constexpr float kAxisLean = 0.38f;

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.y};
}

float lengthSquared(glm::vec2 v) {
    return v.x * v.x + v.y * v.y;
}

/// The money lying in the active part of the scene, in the order a walk of the tree meets
/// it. The type's name is compared before the cast: most of the scene's behaviours are not
/// money, and the cast of each of them cost more than the rest of the look.
void collectCogs(const platform::Node& node, std::vector<Cog*>& out) {
    if (!node.activeInHierarchy()) return;
    for (const auto& b : node.behaviours()) {
        if (b->typeName() != "Cog") continue;
        if (auto* cog = dynamic_cast<Cog*>(b.get())) out.push_back(cog);
    }
    for (const auto& child : node.children()) collectCogs(*child, out);
}

}  // namespace

void ShuttlePilot::press(platform::Input& input, int key, bool down) {
    if (held_[key] == down) return;
    held_[key] = down;
    input.key(kKeys[key], down);
}

void ShuttlePilot::steer(platform::Input& input, platform::Scene& scene, double gameTime,
                         bool allShown) {
    const Entity* shuttle = Common::myShip.get();
    const MotherBlock* core = Common::motherBlock.get();
    if (!shuttle || !core) return;
    const glm::vec2 at = flat(shuttle->node()->position());
    const glm::vec2 centre = flat(core->node()->position());
    const float cell = core::gridGeometry().cellSize.x;

    if (gameTime >= nextLook_) {
        nextLook_ = gameTime + kLookEvery;
        money_.reset();
        quarry_.reset();
        attack_.reset();
        // Ships that all stay out of the turrets' reach would hold the level for ever.
        const float hunt = def_.huntRadius * cell;
        const float engage = def_.engageRadius * cell;
        bool anyNear = false;
        float closest = std::numeric_limits<float>::max();
        float closestAttacker = std::numeric_limits<float>::max();
        for (const auto& ref : Common::AllEnemies) {
            const Entity* enemy = ref.get();
            if (!enemy || !enemy->IsAlive() || !enemy->node()->activeInHierarchy()) continue;
            const glm::vec2 p = flat(enemy->node()->position());
            const float d2 = lengthSquared(p - centre);
            if (d2 <= hunt * hunt) anyNear = true;
            if (d2 < closest) {
                closest = d2;
                quarry_ = p;
            }
            const float fromShuttle = lengthSquared(p - at);
            if (d2 <= engage * engage && fromShuttle < closestAttacker) {
                closestAttacker = fromShuttle;
                attack_ = p;
            }
        }
        if (anyNear || !allShown || hunt <= 0) quarry_.reset();
        cogs_.clear();
        collectCogs(*scene.root(), cogs_);
        float nearest = std::numeric_limits<float>::max();
        const float reach = def_.collectRadius * cell;
        for (const Cog* cog : cogs_) {
            const glm::vec2 p = flat(cog->node()->position());
            const glm::vec2 fromCore = p - centre;
            if (fromCore.x * fromCore.x + fromCore.y * fromCore.y > reach * reach) continue;
            const glm::vec2 d = p - at;
            const float d2 = d.x * d.x + d.y * d.y;
            if (d2 < nearest) {
                nearest = d2;
                money_ = p;
            }
        }
    }

    glm::vec2 target;
    if (quarry_) {
        target = *quarry_;
    } else if (attack_ && (!money_ || lengthSquared(*attack_ - at) < lengthSquared(*money_ - at))) {
        target = *attack_;
    } else if (money_) {
        target = *money_;
    } else {
        const glm::vec2 out = at - centre;
        const float angle = std::atan2(out.y, out.x) + kLead;
        const float radius = def_.orbitRadius * cell;
        target = centre + radius * glm::vec2{std::cos(angle), std::sin(angle)};
    }
    glm::vec2 want = target - at;
    const float length = std::sqrt(want.x * want.x + want.y * want.y);
    if (length > 1e-4f) want /= length;
    press(input, kUp, want.y > kAxisLean);
    press(input, kDown, want.y < -kAxisLean);
    press(input, kRight, want.x > kAxisLean);
    press(input, kLeft, want.x < -kAxisLean);
    press(input, kFire, def_.fire);
}

}  // namespace sim
