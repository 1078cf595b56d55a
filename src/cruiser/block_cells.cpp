// Which block stands on a cell: a scan of AllBlocks in list order, or, while the blocks are
// held steady, a grid of the first block on each cell over the blocks' bounding box.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "cruiser/block.h"
#include "cruiser/block_registry.h"

namespace Common {
namespace {

// Beyond this many cells the grid would cost more than the lookups it saves.
constexpr std::int64_t kMaxGridCells = 1 << 20;

Block* scan(Vector2Int cell) {
    for (Block* block : AllBlocks) {
        if (block && block->isPointInsideBlock(cell)) return block;
    }
    return nullptr;
}

class BlockCells {
  public:
    int holds = 0;

    void Drop() { built_ = false; }

    Block* Find(Vector2Int cell) {
        if (!built_) Build();
        if (!dense_) return scan(cell);
        const std::int64_t x = static_cast<std::int64_t>(cell.x) - minX_;
        const std::int64_t y = static_cast<std::int64_t>(cell.y) - minY_;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
        return grid_[static_cast<std::size_t>(y * width_ + x)];
    }

  private:
    void Build() {
        built_ = true;
        bool any = false;
        std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (const Block* block : AllBlocks) {
            if (!block || block->def.size.x <= 0 || block->def.size.y <= 0)
                continue;  // covers nothing
            const std::int64_t left = block->state->coordinate.x;
            const std::int64_t bottom = block->state->coordinate.y;
            const std::int64_t right = left + block->def.size.x - 1;
            const std::int64_t top = bottom + block->def.size.y - 1;
            minX = any ? std::min(minX, left) : left;
            minY = any ? std::min(minY, bottom) : bottom;
            maxX = any ? std::max(maxX, right) : right;
            maxY = any ? std::max(maxY, top) : top;
            any = true;
        }
        width_ = any ? maxX - minX + 1 : 0;
        height_ = any ? maxY - minY + 1 : 0;
        dense_ = width_ * height_ <= kMaxGridCells;
        if (!dense_) return;
        minX_ = minX;
        minY_ = minY;
        grid_.assign(static_cast<std::size_t>(width_ * height_), nullptr);
        for (Block* block : AllBlocks) {
            if (!block || block->def.size.x <= 0 || block->def.size.y <= 0) continue;
            for (std::int64_t y = 0; y < block->def.size.y; ++y) {
                const std::int64_t row = (block->state->coordinate.y - minY_ + y) * width_;
                for (std::int64_t x = 0; x < block->def.size.x; ++x) {
                    Block*& slot = grid_[static_cast<std::size_t>(row + block->state->coordinate.x -
                                                                  minX_ + x)];
                    // The first block in list order keeps a shared cell, as the scan finds it.
                    if (!slot) slot = block;
                }
            }
        }
    }

    bool built_ = false;
    bool dense_ = false;
    std::int64_t minX_ = 0;
    std::int64_t minY_ = 0;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    std::vector<Block*> grid_;
};

BlockCells& blockCells() {
    static BlockCells cells;
    return cells;
}

}  // namespace

platform::Node* FindTransformByCell(Vector2Int cell) {
    BlockCells& cells = blockCells();
    Block* block = cells.holds > 0 ? cells.Find(cell) : scan(cell);
    return block ? block->node() : nullptr;
}

}  // namespace Common

namespace cruiser {

using namespace Common;

void HoldBlocksSteady(bool hold) {
    BlockCells& cells = blockCells();
    if (hold) {
        ++cells.holds;
    } else if (cells.holds > 0 && --cells.holds == 0) {
        cells.Drop();
    }
}

}  // namespace cruiser
