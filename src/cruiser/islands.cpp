#include "cruiser/islands.h"

#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "core/common_grid.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/island_index.h"
#include "energy/energy_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/physics/rigid_body.h"

namespace Common {
namespace {

// Push of a floating island, spread over one physics step of the running time scale.
constexpr float kIslandPush = 45;

// How fast a point of the body that carried the blocks moves, so a piece that breaks off a
// moving cruiser keeps going with it. Nothing carries a cruiser that stands still.
struct CarriedMotion {
    glm::vec2 velocity{0, 0};
    float spinDegrees = 0;
};

CarriedMotion motionOfCarrier(const Block& block, glm::vec2 point) {
    const platform::Node* parent = block.node()->parent();
    const auto* carrier = parent ? parent->getBehaviourInParent<platform::RigidBody2D>() : nullptr;
    if (!carrier) return {};
    const float spin = carrier->angularVelocity();
    const glm::vec2 arm = point - carrier->worldCenterOfMass();
    // v + w x r, with the spin in radians.
    const float w = glm::radians(spin);
    return {carrier->velocity() + glm::vec2(-arm.y, arm.x) * w, spin};
}

std::string formatNumber(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
    return text;
}

std::string formatVector(glm::vec2 v) {
    return "(" + formatNumber(v.x) + ", " + formatNumber(v.y) + ")";
}

IslandIndex& searchIndex() {
    static IslandIndex index;
    return index;
}

}  // namespace

const std::vector<Block*>& GetBlockIsland(Block* block, bool setDirty, Block* excludeBlock) {
    island.clear();
    if (setDirty) uncollected = AllBlocks;
    IslandIndex& index = searchIndex();
    index.Build(uncollected);
    // Not unvisited: it already belongs to an earlier island of this search.
    if (!block || !index.Pending(block)) return island;
    if (block != excludeBlock) island.push_back(block);
    if (excludeBlock) {
        index.Take(excludeBlock);
        index.Collect(*block, island);
    }
    index.Take(block);
    for (std::size_t i = 0; i < island.size(); ++i) {
        const Block& member = *island[i];
        index.Collect(member, island);
    }
    index.WriteBack(uncollected);
    return island;
}

int getIslandWeight(const std::vector<Block*>& blocks) {
    int weight = 0;
    for (const Block* block : blocks) {
        if (block) weight += block->cellCount();
    }
    return weight;
}

void CreateFloatingBlockFromIsland(const std::vector<Block*>& blocks, glm::vec2 islandSource) {
    if (blocks.empty()) return;
    glm::vec2 sum{0, 0};
    int weight = 0;
    const EnergyMapBatch batch;
    const Vector2Int firstCell = blocks.front()->state->coordinate;
    for (Block* block : blocks) {
        const int cells = block->cellCount();
        sum += glm::vec2(static_cast<float>(block->state->coordinate.x),
                         static_cast<float>(block->state->coordinate.y)) *
               static_cast<float>(cells);
        block->MakeFloating();
        weight += cells;
    }
    // The island's own world centre, where it leaves the carrier's motion (equal to the cell
    // centre below while the cruiser stands where it was built).
    glm::vec2 worldSum{0, 0};
    for (const Block* block : blocks) {
        const glm::vec3 at = block->node()->position();
        worldSum += glm::vec2(at.x, at.y) * static_cast<float>(block->cellCount());
    }
    const CarriedMotion carried = motionOfCarrier(
        *blocks.front(), weight > 0 ? worldSum / static_cast<float>(weight) : worldSum);
    const glm::vec2 centreCell =
        weight > 0 ? sum / static_cast<float>(weight)
                   : glm::vec2(static_cast<float>(firstCell.x), static_cast<float>(firstCell.y));
    const glm::vec3 centre = CellToWorld(centreCell);

    const platform::Template* prefab = islandPrefab.get();
    if (!prefab) {
        DebugLogError("No island template: the floating blocks stay where they are");
        return;
    }
    const float z = blocks.front()->node()->position().z;
    platform::Node* islandNode =
        prefab->instantiate(nullptr, {centre.x, centre.y, z}, prefab->prototype().localRotation());
    islandNode->setName("Island");
    for (Block* block : blocks) block->node()->setParent(islandNode, true);

    auto* body = islandNode->getBehaviour<platform::RigidBody2D>();
    if (!body) {
        DebugLogError("The island template has no rigid body at its root");
        return;
    }
    body->setMass(static_cast<float>(weight));
    body->setVelocity(carried.velocity);
    body->setAngularVelocity(carried.spinDegrees);
    platform::Log::info("Island of " + std::to_string(blocks.size()) +
                        (blocks.size() == 1 ? " block" : " blocks") + " breaks away at " +
                        formatVector(glm::vec2(centre.x, centre.y)) + " with velocity " +
                        formatVector(carried.velocity) + " and spin " +
                        formatNumber(carried.spinDegrees) + " deg/s");
    // Frozen time would make the push unbounded; the island then just stays.
    const float timeScale = platform::engine().time().timeScale();
    const glm::vec2 away = glm::vec2(centre.x, centre.y) - islandSource;
    if (timeScale > 0 && glm::dot(away, away) > 0) {
        body->addForce(glm::normalize(away) * kIslandPush / timeScale);
    }
}

}  // namespace Common
