#pragma once
// What drawing one frame needs: the SDL renderer, the camera's world-to-pixel mapping, the
// texture caches and reusable vertex buffers (so drawing allocates nothing once warmed up).

#include <SDL.h>

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/pixel_image.h"

namespace platform {

class BandDrawer;
struct Sprite;
class Renderer;
class TextCache;

/// How a renderer's shader values show on a quad: colour, fill, dissolve, flashes, noise.
struct Look {
    glm::vec4 color{1, 1, 1, 1};
    float energy = -1;    // "_Energy": 0..1 lit from the bottom; -1 = no fill
    float dissolve = 0;   // "_Dissolve": 0 whole .. 1 gone
    float highlight = 0;  // "_Highlight": additive glow
    float flash = 0;      // "_Damages": additive white flash
    float noise = 0;      // "_Noise": grain over the picture
    float seed = 0;       // "_Seed": where the grain and the dissolve pattern come from
};

/// Turns the renderer's shader values into a Look over the base colour: "_Health" darkens
/// a damaged part, "_Disabled" with "_DisabledColor" greys it, "_Brightness" scales it,
/// "_COLOR" tints it; the others pass on to the quad drawing.
Look lookOf(const Renderer& renderer, glm::vec4 baseColor);

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    SDL_Texture* get(const Sprite& sprite);
    /// The sprite resampled to a pixel size, so that upright sprites copy one to one (the
    /// software renderer's fast path). Null when the size is too large to keep.
    SDL_Texture* scaled(const Sprite& sprite, int width, int height);
    /// The same picture in memory, for drawing without SDL.
    std::shared_ptr<const PixelImage> scaledImage(const Sprite& sprite, int width, int height);
    /// The sprite at a pixel size turned by one of 128 steps of a full turn (clockwise on
    /// screen), in a texture of its bounding box.
    SDL_Texture* rotated(const Sprite& sprite, int width, int height, int step, int& boxWidth,
                         int& boxHeight);
    std::shared_ptr<const PixelImage> rotatedImage(const Sprite& sprite, int width, int height,
                                                   int step, int& boxWidth, int& boxHeight);
    /// A 64 x 64 grey grain picture for the noise effect.
    SDL_Texture* noise();
    std::size_t size() const { return textures_.size(); }

  private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, SDL_Texture*> textures_;
    // A resampled copy; the SDL texture and the premultiplied picture are made on first use.
    struct Scaled {
        std::vector<std::uint32_t> argb;
        int width = 0;
        int height = 0;
        std::uint64_t lastUse = 0;
        SDL_Texture* texture = nullptr;
        std::shared_ptr<const PixelImage> image;
    };
    std::unordered_map<std::uint64_t, Scaled> scaled_;
    Scaled* scaledEntry(const Sprite& sprite, int w, int h);
    Scaled* rotatedEntry(const Sprite& sprite, int w, int h, int step, int& bw, int& bh);
    Scaled* keep(std::uint64_t key, std::vector<std::uint32_t> argb, int w, int h);
    Scaled* find(std::uint64_t key);
    SDL_Texture* textureOf(Scaled* entry);
    static std::shared_ptr<const PixelImage> imageOf(Scaled* entry);
    /// Frees the textures of sharper sprite copies that are no longer kept.
    void forgetDroppedCopies();
    std::uint64_t uses_ = 0;
    SDL_Texture* noise_ = nullptr;
};

struct RenderContext {
    SDL_Renderer* sdl = nullptr;
    int width = 0;  // pixels
    int height = 0;
    double realTime = 0;
    double gameTime = 0;
    TextureCache* textures = nullptr;
    TextCache* texts = nullptr;

    // Camera mapping: pixel = centre + R(-rotation) * (world - position) * pixelsPerUnit, y
    // flipped for SDL's rows.
    glm::vec2 cameraPosition{0, 0};
    float cameraCos = 1;
    float cameraSin = 0;
    float pixelsPerUnit = 36;

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int drawCalls = 0;

    /// Set when the frame is drawn straight into the software renderer's surface: copies,
    /// plain triangles and fills go there, the rest still through SDL, in drawing order.
    BandDrawer* direct = nullptr;
    /// Call before anything is drawn through SDL.
    void beforeSdlDraw();
    /// Copies a picture with its top-left corner at a pixel, colour-modulated; through the
    /// band drawer when there is one, else as an SDL texture copy.
    void copyImage(SDL_Texture* texture, const std::shared_ptr<const PixelImage>& image, int x,
                   int y, SDL_Color color);
    /// Draws everything still waiting; the frame is complete afterwards.
    void finish();

    SDL_FPoint worldToPixel(glm::vec3 world) const {
        const float dx = world.x - cameraPosition.x, dy = world.y - cameraPosition.y;
        const float lx = cameraCos * dx + cameraSin * dy;
        const float ly = -cameraSin * dx + cameraCos * dy;
        return {width * 0.5f + lx * pixelsPerUnit, height * 0.5f - ly * pixelsPerUnit};
    }
    /// Overlay UI lives in screen pixels with y growing upwards.
    SDL_FPoint uiToPixel(glm::vec3 ui) const { return {ui.x, height - ui.y}; }

    /// Draws a textured (or, without texture, plain) quad with a look. Corners are pixels in
    /// the order left-down, left-up, right-up, right-down; uv is (u0, v0, u1, v1) with v0 at
    /// the top edge.
    void drawQuad(SDL_Texture* texture, const std::array<SDL_FPoint, 4>& corners, glm::vec4 uv,
                  const Look& look);
    /// The same for a whole sprite: upright and without effects it is copied from a copy
    /// resampled to its size on screen.
    void drawSprite(const Sprite& sprite, const std::array<SDL_FPoint, 4>& corners, glm::vec4 uv,
                    const Look& look);
    /// Submits the vertex and index buffers as one draw and clears them.
    void flush(SDL_Texture* texture);
    /// Appends one quad (two triangles) to the buffers.
    void pushQuad(const std::array<SDL_FPoint, 4>& corners, glm::vec4 uv, SDL_Color color);
    /// False when the quad lies wholly outside the frame (nothing of it can show).
    bool onScreen(const std::array<SDL_FPoint, 4>& corners) const;

  private:
    const SDL_Rect* clipRect(SDL_Rect& storage) const;
    void beforeDirectDraw();
    bool sdlQueued_ = false;
};

SDL_Color toSdlColor(glm::vec4 c);

}  // namespace platform
