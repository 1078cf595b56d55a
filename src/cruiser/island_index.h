#pragma once
// The island search's view of its unvisited blocks: each block's place in the list, whether
// it is still unvisited, and which blocks cover each cell. Collecting the neighbours of one
// block then looks only at the cells around it instead of testing every unvisited block,
// while keeping the list's order, which decides the order of every island.

#include <cstdint>
#include <utility>
#include <vector>

class Block;

class IslandIndex {
  public:
    /// Indexes list; a block's rank is its position in it.
    void Build(const std::vector<Block*>& list);
    bool Pending(const Block* block) const;
    /// Marks the block as visited (no-op for a block not in the list).
    void Take(const Block* block);
    /// Appends to out, in list order, the unvisited blocks other than target that touch
    /// target (both patterns reaching), and marks them visited.
    void Collect(const Block& target, std::vector<Block*>& out);
    /// The unvisited blocks, in list order.
    void WriteBack(std::vector<Block*>& list) const;

  private:
    int rankOf(const Block* block) const;

    std::vector<Block*> blocks_;
    std::vector<bool> pending_;
    // (cell key, rank), sorted: the blocks covering each cell.
    std::vector<std::pair<std::int64_t, int>> cells_;
    std::vector<int> scratch_;
};
