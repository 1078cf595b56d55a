#include "cruiser/island_index.h"

#include <algorithm>

#include "cruiser/block.h"

namespace {

std::int64_t cellKey(int x, int y) {
    return (static_cast<std::int64_t>(x) << 32) | static_cast<std::uint32_t>(y);
}

}  // namespace

void IslandIndex::Build(const std::vector<Block*>& list) {
    blocks_ = list;
    pending_.assign(list.size(), true);
    cells_.clear();
    for (std::size_t rank = 0; rank < list.size(); ++rank) {
        const Block* block = list[rank];
        // Floating blocks touch nothing; they only need to stay listed.
        if (!block || block->isFloating) continue;
        for (int x = 0; x < block->size.x; ++x) {
            for (int y = 0; y < block->size.y; ++y) {
                cells_.emplace_back(cellKey(block->coordinate.x + x, block->coordinate.y + y),
                                    static_cast<int>(rank));
            }
        }
    }
    std::sort(cells_.begin(), cells_.end());
}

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
    if (target.isFloating) return;
    // Whoever touches target covers a cell of its footprint or of the ring around it.
    scratch_.clear();
    const Vector2Int c = target.coordinate;
    for (int x = c.x - 1; x <= c.x + target.size.x; ++x) {
        for (int y = c.y - 1; y <= c.y + target.size.y; ++y) {
            const std::int64_t key = cellKey(x, y);
            auto it = std::lower_bound(cells_.begin(), cells_.end(), std::pair{key, -1});
            for (; it != cells_.end() && it->first == key; ++it) {
                if (pending_[static_cast<std::size_t>(it->second)]) scratch_.push_back(it->second);
            }
        }
    }
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    for (const int rank : scratch_) {
        Block* candidate = blocks_[static_cast<std::size_t>(rank)];
        if (candidate == &target || !candidate->IsTouching(&target, false)) continue;
        out.push_back(candidate);
        pending_[static_cast<std::size_t>(rank)] = false;
    }
}

void IslandIndex::WriteBack(std::vector<Block*>& list) const {
    list.clear();
    for (std::size_t rank = 0; rank < blocks_.size(); ++rank) {
        if (pending_[rank]) list.push_back(blocks_[rank]);
    }
}
