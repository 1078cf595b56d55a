#pragma once
// Islands: sets of blocks that touch each other transitively, found breadth first from one
// block. The search is shared between calls: only a call with setDirty starts it afresh, so
// a block already taken by an earlier island of the same search yields an empty island.

#include <glm/vec2.hpp>
#include <vector>

class Block;

namespace Common {

/// The island of block (without one-way connections), as the shared list Common::island.
/// With excludeBlock the search steps over that block, as if it were gone.
const std::vector<Block*>& GetBlockIsland(Block* block, bool setDirty, Block* excludeBlock);
/// The island's number of cells.
int getIslandWeight(const std::vector<Block*>& island);
/// Lifts the island off the grid as one physics object pushed away from islandSource.
void CreateFloatingBlockFromIsland(const std::vector<Block*>& island, glm::vec2 islandSource);

}  // namespace Common
