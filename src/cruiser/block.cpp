/*
 * Ties a block's life to the cruiser grid: joining it, finding connected neighbours, and leaving
 * it by death, removal or floating off. Neighbours are found by laying one block's pattern over
 * another's footprint, among the blocks in the shared AllBlocks list. Kill and Uninstall both take
 * the block off that list before ProcessIslands walks what remains and turns all but the heaviest
 * part into floating pieces. state->blocks holds only the latest neighbour query.
 */
#include "cruiser/block.h"

#include <algorithm>
#include <cmath>

#include "combat/entity_registry.h"
#include "core/common_log.h"
#include "core/common_time.h"
#include "core/services/camera_shake.h"
#include "core/services/service.h"
#include "cruiser/block_registry.h"
#include "cruiser/build_check_display.h"
#include "cruiser/cell_map.h"
#include "cruiser/grid_cell_lookup.h"
#include "cruiser/islands.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"
#include "platform/engine.h"

namespace {

enum class Reach { None, Found, Broken };

// Scans from's ring (x outer, y inner) for a pattern cell inside into's footprint. A missing
// pattern, or one too small for the ring, breaks the scan where it runs out.
Reach firstReach(const Block& from, const Block& into) {
    if (!from.state->connectionMatrix) return Reach::Broken;
    const core::BoolMatrix& pattern = *from.state->connectionMatrix;
    const Vector2Int c = from.state->coordinate;
    // The ring runs one cell past the footprint on each side: a 1 x 1 block at (4, 7) scans x 3 to
    // 5 and y 6 to 8, giving pattern indices 0 to 2.
    for (int x = c.x - 1; x <= c.x + from.def.size.x; ++x) {
        for (int y = c.y - 1; y <= c.y + from.def.size.y; ++y) {
            const int i = x - c.x + 1;
            const int j = y - c.y + 1;
            if (!pattern.contains(i, j)) return Reach::Broken;
            if (pattern.at(i, j) && into.isPointInsideBlock({x, y})) return Reach::Found;
        }
    }
    return Reach::None;
}

// Whether a's ring can meet b's footprint at all; most pairs are far apart.
bool ringMeetsFootprint(const Block& a, const Block& b) {
    // If a is one cell wide at x 4, its ring spans 3 to 5, so b at x 6 fails, while a two-wide b
    // at x 2 reaches 3 and passes on this axis.
    return b.state->coordinate.x <= a.state->coordinate.x + a.def.size.x &&
           b.state->coordinate.x + b.def.size.x - 1 >= a.state->coordinate.x - 1 &&
           b.state->coordinate.y <= a.state->coordinate.y + a.def.size.y &&
           b.state->coordinate.y + b.def.size.y - 1 >= a.state->coordinate.y - 1;
}

}  // namespace

Block::~Block() {
    // A block destroyed without leaving the grid must not stay listed.
    cruiser::RemoveBlock(Common::AllBlocks, this);
    cruiser::RemoveBlock(Common::island, this);
    cruiser::RemoveBlock(Common::uncollected, this);
}

void Block::start() {
    Entity::start();
    // The pattern and the cell are set before the block is listed, because neighbour scans use
    // both as soon as they find it in AllBlocks.
    state->connectionMatrix =
        cruiser::OrientedMatrix(def.howToSearchTouchingBlocks, def.size.x, node()->rotation());
    state->coordinate = Common::WorldToCell(node()->position());
    Common::AllBlocks.push_back(this);
    // Once blocks exist, the energy network finds them through the grid, which may index their
    // cells while a map update runs.
    if (!EnergyManager::cellLookup()) EnergyManager::SetCellLookup(&cruiser::gridCellLookup());
}

bool Block::IsTouching(const Block* otherBlock, bool allowOneWayConnections) const {
    if (!otherBlock || state->isFloating || otherBlock->state->isFloating) return false;
    if (!ringMeetsFootprint(*this, *otherBlock)) return false;
    const Reach forward = firstReach(*this, *otherBlock);
    // One-way counts from this block outwards; if only the other block reaches here, the answer is
    // false.
    if (forward == Reach::Found && allowOneWayConnections) return true;
    const Reach back = forward == Reach::Found ? firstReach(*otherBlock, *this) : forward;
    if (back == Reach::Broken) {
        Common::DebugLogError("WTF");
        return false;
    }
    return back == Reach::Found;
}

std::vector<Block*>& Block::GetTouchingBlocks(bool allowOneWayConnections) {
    state->blocks.clear();
    for (Block* candidate : Common::AllBlocks) {
        // The candidate is the one asked, so a one-way match is a block whose own pattern reaches
        // this one.
        if (candidate && candidate != this && candidate->IsTouching(this, allowOneWayConnections)) {
            state->blocks.push_back(candidate);
        }
    }
    return state->blocks;
}

void Block::GetTouchingBlocks(std::vector<Block*>& CollectedBlocks,
                              std::vector<Block*>& UncollectedBlocks, bool allowOneWayConnections) {
    for (std::size_t i = 0; i < UncollectedBlocks.size();) {
        Block* candidate = UncollectedBlocks[i];
        // A block never collects itself, whatever its pattern covers.
        if (candidate && candidate != this && candidate->IsTouching(this, allowOneWayConnections)) {
            CollectedBlocks.push_back(candidate);
            UncollectedBlocks.erase(UncollectedBlocks.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void Block::PlaceExplosion(bool reusable, bool instantiateAsChild) {
    platform::Node* explosion = curExplosion.get();
    Entity::PlaceExplosion(reusable, instantiateAsChild);
    if (!explosion) return;
    const glm::vec2 cell = core::gridGeometry().cellSize;
    // The node stands in the lowest corner cell, so a 3 x 1 block shifts its explosion one cell
    // along x, and a 2 x 2 block half a cell on both axes.
    const glm::vec3 offset{(static_cast<float>(def.size.x) - 1) * cell.x / 2,
                           (static_cast<float>(def.size.y) - 1) * cell.y / 2, 0};
    explosion->setPosition(explosion->position() + offset);
}

void Block::clearFootprint() {
    // A floating block gave up its cells in MakeFloating, and they may have been taken since.
    if (state->coordinate == FloatingCoordinate) return;
    cruiser::occupancyMap().Fill(state->coordinate, def.size, CellMap::Free);
}

void Block::Kill(bool CreateIslands) {
    // Health is re-read every frame until the object goes: a doomed block dies once.
    if (state->detached) return;
    state->detached = true;
    Entity::Kill(CreateIslands);
    if (def.ShakeCameraOnDeath) {
        const float amplitude = 0.07f * static_cast<float>(cellCount());
        services::service<CameraShake>().Shake(amplitude, amplitude);
    }
    KillPowerNode();
    DamageTouchingOnDeath();
    clearFootprint();
    services::service<BuildCheckDisplay>().RefreshBuildCheck();
    // Must precede ProcessIslands, whose total and walks are meant to cover the remaining blocks
    // only.
    cruiser::RemoveBlock(Common::AllBlocks, this);
    if (CreateIslands) ProcessIslands();
}

// Takes the block off without Entity::Kill or damage to neighbours; explosion, shake and onDeath
// run only on request. The node goes last because ProcessIslands still reads its position.
void Block::Uninstall(bool CreateIslands, bool PlaceExplosion, bool shakeCamera,
                      bool invokeOnDeath) {
    if (state->detached) return;
    state->detached = true;
    // At the node itself, not the footprint's centre.
    if (PlaceExplosion) Entity::PlaceExplosion(false, false);
    if (shakeCamera && def.ShakeCameraOnDeath) {
        const float amplitude = 0.07f * static_cast<float>(cellCount());
        services::service<CameraShake>().Shake(amplitude, amplitude);
    }
    if (invokeOnDeath && onDeath) onDeath();
    KillPowerNode();
    cruiser::RemoveBlock(Common::AllBlocks, this);
    if (CreateIslands) ProcessIslands();
    clearFootprint();
    services::service<BuildCheckDisplay>().RefreshBuildCheck();
    combat::RemoveEntity(Common::AllPlayerEn, this);
    platform::engine().destroy(node());
}

void Block::DamageTouchingOnDeath() {
    if (def.damageTouchingOnDeath == 0) return;
    const float delay = std::abs(def.damageTouchingDelay);
    // The mutual neighbours as the block leaves, whatever the list held from earlier queries.
    GetTouchingBlocks(false);
    std::vector<platform::Ref<Block>> targets(state->blocks.begin(), state->blocks.end());
    const float amount = def.damageTouchingOnDeath;
    // Runs on alwaysActiveMono because this block may be gone before the delay ends; the refs let
    // targets that vanished meanwhile be skipped. A delay of 0 hits them inside this call.
    Common::doSmthLater(
        [targets = std::move(targets), amount] {
            for (const platform::Ref<Block>& target : targets) {
                Block* block = target.get();
                if (block && !block->killed) block->SetHealth(block->Health() - amount);
            }
        },
        delay, Common::alwaysActiveMono.get(), false);
}

// True when the rest would not hold together without this block. In a row A, B, C, asking B finds
// 1 block from A, and 3 differs from 1 + 1; asking A finds B and C, and 3 equals 2 + 1.
bool Block::IsBasicStructure() {
    GetTouchingBlocks(false);
    if (state->blocks.empty()) return false;
    const std::vector<Block*> rest = Common::GetBlockIsland(state->blocks.front(), true, this);
    return Common::AllBlocks.size() != rest.size() + 1;
}

void Block::ProcessIslands() {
    GetTouchingBlocks(false);
    // With fewer than two mutual neighbours, no two parts can have been joined through this block.
    if (state->blocks.size() < 2) return;
    const std::vector<Block*> neighbours = state->blocks;
    const std::size_t total = Common::AllBlocks.size();
    std::vector<std::vector<Block*>> candidates;
    std::size_t held = 0;
    std::size_t heaviest = 0;
    int heaviestWeight = -1;
    for (std::size_t i = 0; i < neighbours.size(); ++i) {
        candidates.push_back(Common::GetBlockIsland(neighbours[i], i == 0, nullptr));
        const std::vector<Block*>& candidate = candidates.back();
        if (candidate.size() == total) return;  // still whole
        // Strictly heavier only: on equal weight the island found first stays.
        const int weight = Common::getIslandWeight(candidate);
        if (!candidate.empty() && weight > heaviestWeight) {
            heaviestWeight = weight;
            heaviest = i;
        }
        held += candidate.size();
        // Once the islands add up to all blocks, for example 6 and 4 of 10, the other neighbours
        // lie in parts already found.
        if (held >= total) break;
    }
    std::size_t nonEmpty = 0;
    for (const auto& candidate : candidates) nonEmpty += candidate.empty() ? 0 : 1;
    if (nonEmpty < 2) return;
    const glm::vec3 source = node()->position();
    const EnergyMapBatch batch;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i == heaviest || candidates[i].empty()) continue;
        Common::CreateFloatingBlockFromIsland(candidates[i], {source.x, source.y});
    }
}

void Block::MakeFloating() {
    // The cells must be freed while the coordinate still names them.
    clearFootprint();
    state->coordinate = FloatingCoordinate;
    cruiser::RemoveBlock(Common::AllBlocks, this);
    KillPowerNode();
    state->isFloating = true;
    const int seconds = platform::engine().random().Range(2, 6);
    const platform::Ref<Block> self = this;
    // Attached to this block, so destroying it earlier cancels the timed death.
    Common::doSmthLater(
        [self] {
            if (Block* block = self.get()) block->Kill(true);
        },
        static_cast<float>(seconds), this, false);
}

void Block::KillPowerNode() {
    EnergyManager::RemoveNode(powerNode.get());
}

void Block::remapReferences(const platform::CloneMap& map) {
    Entity::remapReferences(map);
    for (auto& sprite : def.adiditionalSprites) map.remap(sprite);
}

namespace cruiser {

using namespace Common;

// Removes every occurrence by address without reading the block, so the destructor can call it; an
// unlisted block changes nothing.
void RemoveBlock(std::vector<Block*>& list, const Block* block) {
    std::erase(list, block);
}

std::optional<BoolMatrix> OrientedMatrix(SearchTypes type, int blockSize, float degrees) {
    const BoolMatrix* shared = ToMatrix(type, blockSize);
    std::optional<BoolMatrix> matrix;
    // Copied so that turning never touches the shared pattern; when there is none, the result
    // stays empty through the turns.
    if (shared) matrix = *shared;
    // Brings the angle to 0 or more, so turns is never positive and each step is counterclockwise:
    // 90 gives -1, while -90 becomes 270 and gives -3, three left turns that equal one right. 45
    // rounds to 0 and 135 to -2.
    float z = std::fmod(degrees, 360.0f);
    if (z < 0) z += 360.0f;
    // Default rounding: halves go to the even turn count.
    int turns = static_cast<int>(std::nearbyint(z / -90.0f));
    while (turns != 0) {
        matrix = RotateMatrix(matrix, turns > 0 ? Rotations::right : Rotations::left);
        turns += turns > 0 ? -1 : 1;
    }
    return matrix;
}

}  // namespace cruiser
