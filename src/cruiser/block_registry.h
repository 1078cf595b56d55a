#pragma once
// The cruiser's blocks on the grid and the shared lists of the island search. Blocks add
// themselves when they start and leave when they die, are uninstalled, start floating or are
// destroyed; the level bootstrap empties the list.

#include <vector>

#include "core/common_grid.h"
#include "platform/object.h"

namespace platform {
class Node;
}

class Block;
class MotherBlock;

namespace Common {

/// Every attached block, in registration order. The order is part of the rules: it decides
/// which island stays on equal weight and which block a shared cell reports.
inline std::vector<Block*> AllBlocks;
/// The core block; set when it starts.
inline platform::Ref<MotherBlock> motherBlock;
/// The island search's result, reused by every call; callers copy it before the next one.
inline std::vector<Block*> island;
/// Blocks the running island search has not reached yet, in AllBlocks order.
inline std::vector<Block*> uncollected;

/// The node of the first block of AllBlocks whose footprint holds the cell, or null.
platform::Node* FindTransformByCell(Vector2Int cell);

}  // namespace Common

namespace cruiser {

/// Held while no block comes, goes or moves: FindTransformByCell then reads an index of the
/// blocks' cells, built at its first use, instead of scanning AllBlocks for every cell. Holds
/// nest; the index is dropped when the outermost one ends.
void HoldBlocksSteady(bool hold);

/// Holds the blocks steady for its lifetime.
class SteadyBlocks {
  public:
    SteadyBlocks() { HoldBlocksSteady(true); }
    ~SteadyBlocks() { HoldBlocksSteady(false); }
    SteadyBlocks(const SteadyBlocks&) = delete;
    SteadyBlocks& operator=(const SteadyBlocks&) = delete;
};

/// Removes every entry of the block, keeping the order of the others.
void RemoveBlock(std::vector<Block*>& list, const Block* block);

}  // namespace cruiser
