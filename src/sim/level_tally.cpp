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
    // A stamp marks the blocks still on the grid, so only a frame that lost some walks the
    // table a second time.
    ++frame_;
    std::size_t present = 0;
    for (Block* block : Common::AllBlocks) {
        const float health = block->Health();
        auto it = seen_.find(block);
        if (it == seen_.end()) {
            it = seen_.emplace(block, Seen{block, health, 0}).first;
        } else if (it->second.block.get() != block) {
            // The address of a destroyed block came back with another: the handle tells. The
            // old block was lost (shot down, so its last health went in that hit).
            damage_ += it->second.health;
            ++lost_;
            it->second = Seen{block, health, 0};
        }
        Seen& seen = it->second;
        if (seen.frame != frame_) {
            seen.frame = frame_;
            ++present;
        }
        if (health < seen.health) damage_ += seen.health - health;
        seen.health = health;
    }
    if (present == seen_.size()) return;
    for (auto it = seen_.begin(); it != seen_.end();) {
        Seen& seen = it->second;
        if (seen.frame == frame_) {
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
