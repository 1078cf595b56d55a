#pragma once
// What one level of a balance run cost the cruiser, counted frame by frame from the blocks on
// the grid: the health its blocks lost to hits and the blocks that went (shot down, or cut
// off and drifting away).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

class Block;

namespace sim {

class LevelTally {
  public:
    /// Starts a level: the counts go back to zero; the blocks on the grid are its blocks.
    void begin();
    /// After each frame: compares the grid with the frame before.
    void frame();

    float damageTaken() const { return damage_; }
    int blocksLost() const { return lost_; }

  private:
    struct Seen {
        platform::Ref<Block> block;
        float health;
        /// The frame that last found it on the grid.
        std::uint64_t frame;
    };

    std::unordered_map<const Block*, Seen> seen_;
    std::uint64_t frame_ = 0;
    float damage_ = 0;
    int lost_ = 0;
};

}  // namespace sim
