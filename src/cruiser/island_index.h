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

    /// Whether the last Build laid its cells out as one grid (false: a sorted cell list).
    bool Dense() const { return dense_; }

  private:
    int rankOf(const Block* block) const;
    template <class Visit>
    void forEachAt(int x, int y, Visit&& visit) const;

    std::vector<Block*> blocks_;
    std::vector<char> pending_;
    // The blocks covering each cell. Normally a grid over the blocks' bounding box, heads_
    // giving each cell's first entry and next_ chaining the blocks that share it; blocks too
    // far apart for a grid fall back to (cell key, rank) pairs in sorted order.
    bool dense_ = false;
    int minX_ = 0;
    int minY_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> heads_;
    std::vector<std::pair<int, int>> entries_;  // (rank, next entry or -1)
    std::vector<std::pair<std::int64_t, int>> cells_;
    std::vector<int> scratch_;
};
