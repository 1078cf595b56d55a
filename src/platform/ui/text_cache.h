#pragma once
// Rendered label texts, one texture per label, remade only when the label's text or settings
// change. Textures of labels not drawn for a while are released.

#include <SDL.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <unordered_map>

#include "platform/render/pixel_image.h"

namespace platform {

class TextLabel;

class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        std::uint32_t generation = 0;
        std::uint64_t signature = 0;
        SDL_Texture* texture = nullptr;
        glm::vec2 origin{0, 0};  // label units from the rect's left-up corner
        glm::vec2 size{0, 0};    // label units
        std::uint64_t lastFrame = 0;
        /// The texture's pixels in memory, for drawing without SDL.
        std::shared_ptr<const PixelImage> image;
    };
    /// The texture of the label's current layout (null for empty text).
    const Entry& get(const TextLabel& label);
    /// The pixels of one of this cache's textures (null for any other texture).
    const std::shared_ptr<const PixelImage>* pictureOf(const SDL_Texture* texture) const;
    /// Releases textures of labels not drawn in the last frames.
    void endFrame();
    std::size_t size() const { return entries_.size(); }
    int rendersThisFrame() const { return renders_; }

  private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint32_t, Entry> entries_;
    std::unordered_map<const SDL_Texture*, const Entry*> byTexture_;
    void release(Entry& entry);
    std::uint64_t frame_ = 1;
    int renders_ = 0;
};

}  // namespace platform
