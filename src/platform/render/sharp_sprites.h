#pragma once
// Shape sprites drawn again at a larger scale, so that a sprite shown larger than it was
// rasterised (a block with the camera zoomed fully in) keeps crisp edges instead of showing
// its pixels. Copies come in power-of-two steps of the sprite's own size and are kept within
// a memory budget, the least recently shown going first.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/sprite.h"

namespace platform {

class SharpSprites {
  public:
    /// Copies never grow past this many pixels a side: a block fills a 1080-line screen at
    /// the closest zoom, and one of 1536 lines shows it only half as large again.
    static constexpr int kMaxSide = 1024;
    /// Pixel bytes of copies kept before the least recently shown are dropped: sixteen of
    /// the largest, more than one screen shows at once.
    static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;

    static SharpSprites& instance();

    /// What to draw for a sprite shown at a size in screen pixels: the sprite itself when it
    /// was not drawn from a shape or is shown no larger than it was drawn; else its copy at
    /// the smallest power-of-two scale that covers the shown size, as far as kMaxSide allows.
    const Sprite& forSize(const Sprite& sprite, float shownWidth, float shownHeight);

    /// The scale factor forSize would draw a sprite of that size at (1 = the sprite itself).
    static int scaleFor(int width, int height, float shownWidth, float shownHeight);

    /// Pixel bytes of the copies kept now (a texture of each costs as much again).
    std::size_t bytes() const { return bytes_; }
    std::size_t copies() const;
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    /// Sprite ids of the copies dropped since the last call, so that textures made of them
    /// can go too.
    std::vector<std::uint64_t> takeDropped();
    bool hasDropped() const { return !dropped_.empty(); }
    void clear();

  private:
    struct Copy {
        std::shared_ptr<const Sprite> sprite;
        int scale = 0;
        std::uint64_t lastUse = 0;
    };
    // By the id of the sprite they copy; a handful of scales each.
    std::unordered_map<std::uint64_t, std::vector<Copy>> copies_;
    std::size_t bytes_ = 0;
    std::size_t budget_ = kDefaultBudget;
    std::uint64_t uses_ = 0;
    std::vector<std::uint64_t> dropped_;

    void dropLeastRecent();
};

/// The shape scaled by a factor: sizes, positions, radii, widths and pixels per unit, so the
/// picture is the same at that many times the pixels.
ShapeDescription scaledShape(const ShapeDescription& shape, float factor);

}  // namespace platform
