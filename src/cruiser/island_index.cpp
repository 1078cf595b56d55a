/*
 * Finds the blocks that touch a given block by looking only at nearby cells. Build copies the list
 * and files each block's rank, its position in that list, under the cells it covers: in a dense
 * grid, or in a sorted list when the blocks lie far apart. Collect hands out pending neighbours
 * and clears their flags, Take clears one by hand, and WriteBack returns what is left. Positions
 * are read at Build, so blocks that move afterwards need a new one.
 */
#include "cruiser/island_index.h"

#include <algorithm>

#include "cruiser/block.h"

namespace {

// x fills the high half and y the low half. The unsigned cast stops a negative y from spilling its
// sign bits over x: (1, -1) gives 0x1FFFFFFFF.
std::int64_t cellKey(int x, int y) {
    return (static_cast<std::int64_t>(x) << 32) | static_cast<std::uint32_t>(y);
}

}  // namespace

// Beyond this many cells the grid would cost more than the blocks are worth.
constexpr std::int64_t kMaxDenseCells = 1 << 20;

void IslandIndex::Build(const std::vector<Block*>& list) {
    blocks_ = list;
    pending_.assign(list.size(), 1);
    cells_.clear();
    entries_.clear();
    // Floating blocks touch nothing; they only need to stay listed.
    auto indexed = [](const Block* block) { return block && !block->state->isFloating; };
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    bool any = false;
    for (const Block* block : list) {
        if (!indexed(block)) continue;
        const int right = block->state->coordinate.x + block->def.size.x - 1;
        const int top = block->state->coordinate.y + block->def.size.y - 1;
        minX = any ? std::min(minX, block->state->coordinate.x) : block->state->coordinate.x;
        minY = any ? std::min(minY, block->state->coordinate.y) : block->state->coordinate.y;
        maxX = any ? std::max(maxX, right) : right;
        maxY = any ? std::max(maxY, top) : top;
        any = true;
    }
    // Widened to 64 bits before multiplying, so far-apart blocks cannot overflow it. Single-cell
    // blocks at (0, 0) and (2000, 2000) span 4,004,001 cells, over the limit of 1,048,576, and go
    // to the sorted list.
    const std::int64_t area =
        (static_cast<std::int64_t>(maxX) - minX + 1) * (static_cast<std::int64_t>(maxY) - minY + 1);
    dense_ = any && area <= kMaxDenseCells;
    if (dense_) {
        minX_ = minX;
        minY_ = minY;
        width_ = maxX - minX + 1;
        height_ = maxY - minY + 1;
        heads_.assign(static_cast<std::size_t>(area), -1);
    }
    for (std::size_t rank = 0; rank < list.size(); ++rank) {
        const Block* block = list[rank];
        if (!indexed(block)) continue;
        for (int x = 0; x < block->def.size.x; ++x) {
            for (int y = 0; y < block->def.size.y; ++y) {
                const int cx = block->state->coordinate.x + x;
                const int cy = block->state->coordinate.y + y;
                if (!dense_) {
                    cells_.emplace_back(cellKey(cx, cy), static_cast<int>(rank));
                    continue;
                }
                // Each grid cell holds the index of its newest entry, or -1, and each entry holds
                // the index of the one before it. Blocks that overlap on a cell thus form a chain.
                int& head = heads_[static_cast<std::size_t>((cy - minY_) * width_ + (cx - minX_))];
                entries_.emplace_back(static_cast<int>(rank), head);
                head = static_cast<int>(entries_.size()) - 1;
            }
        }
    }
    if (!dense_) std::sort(cells_.begin(), cells_.end());
}

template <class Visit>
void IslandIndex::forEachAt(int x, int y, Visit&& visit) const {
    if (dense_) {
        // Collect also asks for the ring around a block, which can lie outside the grid.
        if (x < minX_ || y < minY_ || x >= minX_ + width_ || y >= minY_ + height_) return;
        for (int e = heads_[static_cast<std::size_t>((y - minY_) * width_ + (x - minX_))]; e >= 0;
             e = entries_[static_cast<std::size_t>(e)].second) {
            visit(entries_[static_cast<std::size_t>(e)].first);
        }
        return;
    }
    const std::int64_t key = cellKey(x, y);
    // Ranks start at 0, so searching with -1 lands on the first pair of this cell.
    for (auto it = std::lower_bound(cells_.begin(), cells_.end(), std::pair{key, -1});
         it != cells_.end() && it->first == key; ++it) {
        visit(it->second);
    }
}

// A linear search; gives -1 for null or an unlisted block, which Pending reports as false and Take
// ignores.
int IslandIndex::rankOf(const Block* block) const {
    if (!block) return -1;
    const auto it = std::find(blocks_.begin(), blocks_.end(), block);
    return it == blocks_.end() ? -1 : static_cast<int>(it - blocks_.begin());
}

bool IslandIndex::Pending(const Block* block) const {
    const int rank = rankOf(block);
    return rank >= 0 && pending_[static_cast<std::size_t>(rank)];
}

void IslandIndex::Take(const Block* block) {
    const int rank = rankOf(block);
    if (rank >= 0) pending_[static_cast<std::size_t>(rank)] = false;
}

void IslandIndex::Collect(const Block& target, std::vector<Block*>& out) {
    if (target.state->isFloating) return;
    // Whoever touches target covers a cell of its footprint or of the ring around it.
    scratch_.clear();
    const Vector2Int c = target.state->coordinate;
    // Both ends are included: a block 2 wide at x 5 scans columns 4 to 7.
    for (int x = c.x - 1; x <= c.x + target.def.size.x; ++x) {
        for (int y = c.y - 1; y <= c.y + target.def.size.y; ++y) {
            forEachAt(x, y, [this](int rank) {
                if (pending_[static_cast<std::size_t>(rank)]) scratch_.push_back(rank);
            });
        }
    }
    // A block covering several scanned cells is found once for each of them. Sorting brings the
    // repeats together for unique and makes the output follow the list's order.
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    for (const int rank : scratch_) {
        Block* candidate = blocks_[static_cast<std::size_t>(rank)];
        // A pending target finds itself here and stays pending, so its own flag has to be cleared
        // with Take. Candidates that fail the touch test stay pending too.
        if (candidate == &target || !candidate->IsTouching(&target, false)) continue;
        out.push_back(candidate);
        pending_[static_cast<std::size_t>(rank)] = false;
    }
}

// Keeps the original order. The list given to Build may be passed here, since the index works on
// its own copy.
void IslandIndex::WriteBack(std::vector<Block*>& list) const {
    list.clear();
    for (std::size_t rank = 0; rank < blocks_.size(); ++rank) {
        if (pending_[rank]) list.push_back(blocks_[rank]);
    }
}
