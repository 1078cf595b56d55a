#include "sim/level_tally.h"

#include "cruiser/block.h"
#include "cruiser/block_registry.h"

namespace sim {

void LevelTally::begin() {
    damage_ = 0;
    lost_ = 0;
    frame();
    damage_ = 0;
    lost_ = 0;
}

void LevelTally::frame() {
    for (auto& [key, seen] : seen_) seen.present = false;
    for (Block* block : Common::AllBlocks) {
        auto [it, added] = seen_.try_emplace(block, Seen{block, block->Health(), true});
        Seen& seen = it->second;
        // The address of a destroyed block may come back with another: the handle tells.
        if (!added && seen.block.get() != block) seen = Seen{block, block->Health(), true};
        seen.present = true;
        const float health = block->Health();
        if (health < seen.health) damage_ += seen.health - health;
        seen.health = health;
    }
    for (auto it = seen_.begin(); it != seen_.end();) {
        Seen& seen = it->second;
        if (seen.present) {
            ++it;
            continue;
        }
        // Gone from the grid: shot down (what health it had left went in the last hit) or
        // cut off from the core and drifting away.
        const Block* block = seen.block.get();
        if (!block || !block->state->isFloating) damage_ += seen.health;
        ++lost_;
        it = seen_.erase(it);
    }
}

}  // namespace sim
