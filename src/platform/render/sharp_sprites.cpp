/*
 * Keeps sprites that have a shape description sharp when shown larger, by rasterising the shape
 * again at a power-of-two scale. forSize() picks the scale, returns a kept copy or draws one, and
 * evicts the least recently used copies to respect a byte budget. Ids of evicted copies gather
 * until takeDropped() hands them over.
 */
#include "platform/render/sharp_sprites.h"

#include <algorithm>

namespace platform {

SharpSprites& SharpSprites::instance() {
    static SharpSprites sharp;
    return sharp;
}

ShapeDescription scaledShape(const ShapeDescription& shape, float factor) {
    ShapeDescription out = shape;
    out.width = static_cast<int>(static_cast<float>(shape.width) * factor);
    out.height = static_cast<int>(static_cast<float>(shape.height) * factor);
    // Pixels per unit grow with the size, so the world size stays: 64 pixels at 32 per unit and
    // 256 at 128 both span 2 units.
    out.pixelsPerUnit = shape.pixelsPerUnit * factor;
    out.border = shape.border * factor;
    for (ShapePart& part : out.parts) {
        part.a *= factor;
        part.b *= factor;
        part.radius *= factor;
        part.outlineWidth *= factor;
        for (glm::vec2& p : part.points) p *= factor;
    }
    return out;
}

int SharpSprites::scaleFor(int width, int height, float shownWidth, float shownHeight) {
    if (width <= 0 || height <= 0) return 1;
    int scale = 1;
    // Doubles until both sides cover the shown size. A 64 x 64 sprite shown at 200 x 100 goes 1,
    // 2, 4, since 128 is still below 200, unless kMaxSide stops it earlier.
    while (static_cast<float>(width * scale) < shownWidth ||
           static_cast<float>(height * scale) < shownHeight) {
        if (width * scale * 2 > kMaxSide || height * scale * 2 > kMaxSide) break;
        scale *= 2;
    }
    return scale;
}

// The result may refer to a kept copy, which a later call can evict, so don't hold on to it.
const Sprite& SharpSprites::forSize(const Sprite& sprite, float shownWidth, float shownHeight) {
    if (!sprite.shape) return sprite;
    const int scale = scaleFor(sprite.width, sprite.height, shownWidth, shownHeight);
    if (scale == 1) return sprite;
    ++uses_;
    std::vector<Copy>& kept = copies_[sprite.id];
    for (Copy& copy : kept) {
        if (copy.scale == scale) {
            copy.lastUse = uses_;
            return *copy.sprite;
        }
    }
    std::shared_ptr<Sprite> drawn =
        rasterise(scaledShape(*sprite.shape, static_cast<float>(scale)));
    drawn->name = sprite.name;
    drawn->pivot = sprite.pivot;
    // Room is made before adding. A copy larger than the whole budget empties the cache and is
    // still kept.
    const std::size_t size = drawn->pixels.size() * sizeof(std::uint32_t);
    while (bytes_ + size > budget_ && bytes_ > 0) dropLeastRecent();
    bytes_ += size;
    // The vector may have been emptied (not erased) by the dropping above.
    std::vector<Copy>& slot = copies_[sprite.id];
    slot.push_back({drawn, scale, uses_});
    return *drawn;
}

void SharpSprites::dropLeastRecent() {
    std::vector<Copy>* oldestList = nullptr;
    std::size_t oldestIndex = 0;
    std::uint64_t oldestUse = ~std::uint64_t{0};
    for (auto& [id, list] : copies_) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].lastUse < oldestUse) {
                oldestUse = list[i].lastUse;
                oldestList = &list;
                oldestIndex = i;
            }
        }
    }
    if (!oldestList) {
        // Nothing is left to drop; zeroing the count ends the caller's loop.
        bytes_ = 0;
        return;
    }
    const Copy& gone = (*oldestList)[oldestIndex];
    bytes_ -= gone.sprite->pixels.size() * sizeof(std::uint32_t);
    // The copy's own id is recorded, not the original sprite's, and before erase destroys the
    // entry.
    dropped_.push_back(gone.sprite->id);
    oldestList->erase(oldestList->begin() + static_cast<std::ptrdiff_t>(oldestIndex));
}

std::size_t SharpSprites::copies() const {
    std::size_t n = 0;
    for (const auto& [id, list] : copies_) n += list.size();
    return n;
}

std::vector<std::uint64_t> SharpSprites::takeDropped() {
    std::vector<std::uint64_t> out;
    // Swapping empties the list, so an id is reported once.
    out.swap(dropped_);
    return out;
}

void SharpSprites::clear() {
    for (const auto& [id, list] : copies_) {
        for (const Copy& copy : list) dropped_.push_back(copy.sprite->id);
    }
    copies_.clear();
    bytes_ = 0;
}

}  // namespace platform
