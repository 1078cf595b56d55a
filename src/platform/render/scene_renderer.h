#pragma once
// Draws a frame of the running game into an SDL renderer (a window's, or the software one of
// a headless run): the world's sprites, lines and particles in depth order through the first
// camera, then the canvases. Textures of sprites and texts are cached between frames.

#include <SDL.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/object.h"
#include "platform/render/band_drawer.h"
#include "platform/render/render_context.h"

namespace platform {

class Behaviour;
class Engine;
class Camera;
class Renderer;
class Scene;
class TextCache;

struct FrameStats {
    int renderers = 0;
    int drawCalls = 0;
    int textRenders = 0;
};

class SceneRenderer {
  public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the engine's active and persistent scenes at the renderer's output size.
    void render(Engine& engine);
    const FrameStats& stats() const { return stats_; }
    SDL_Renderer* sdl() const { return sdl_; }

    /// The surface a software renderer draws into, when the caller made it (a window's
    /// software renderer is found by itself).
    void setSurface(SDL_Surface* surface) { surface_ = surface; }
    /// With a software renderer, copies, plain triangles and fills are drawn by our own
    /// code on several cores straight into its surface (on by default); off, everything
    /// goes through SDL as with a GPU.
    void setBandDrawing(bool on) { bandDrawing_ = on; }
    /// How many threads draw bands (at least one: the drawing thread itself), and below how
    /// many pixels of work the drawing thread does it alone.
    void setBandThreads(int threads,
                        long long pixelsWorthThreads = BandDrawer::kPixelsWorthThreads);
    /// True when the last frame was drawn by our own code.
    bool drewBands() const { return context_.direct != nullptr; }

  private:
    void collect(Scene& scene);
    void sortItems();
    Camera* findCamera(Engine& engine);
    // What a behaviour is to drawing, known per type so that collecting casts nothing.
    enum class Kind : std::uint8_t { Other, World, Ui, Canvas };
    Kind kindOf(const Behaviour& behaviour);
    SDL_Surface* bandSurface(int width, int height);

    SDL_Renderer* sdl_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    RenderContext context_;
    struct Item {
        Renderer* renderer;
        int order;
        float z;
        int sequence;
    };
    std::vector<Item> items_;
    // The last frame's renderers as collected and as sorted: the same list sorts the same.
    std::vector<Item> lastCollected_;
    std::vector<Item> lastSorted_;
    std::vector<std::pair<const std::type_info*, Kind>> kinds_;
    std::vector<std::pair<class Node*, bool>> stack_;
    Ref<Camera> camera_;
    FrameStats stats_;
    SDL_Surface* surface_ = nullptr;
    bool softwareWindow_ = false;
    bool bandDrawing_ = true;
    std::unique_ptr<BandDrawer> bands_;
};

/// A drawing surface without a window: the software renderer drawing into memory, for
/// headless runs, screenshots, tests and benchmarks.
class SoftwareTarget {
  public:
    SoftwareTarget(int width, int height);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SceneRenderer& sceneRenderer() { return *scene_; }
    void render(Engine& engine) { scene_->render(engine); }
    /// Writes what was drawn last as a PNG; false (and a logged error) on failure.
    bool savePng(const std::string& path) const;
    /// The colour of one pixel (x from the left, y from the top), 0..255 per channel.
    SDL_Color pixel(int x, int y) const;
    int width() const { return surface_ ? surface_->w : 0; }
    /// What was drawn last (null when the target could not be made).
    const SDL_Surface* surface() const { return surface_; }
    int height() const { return surface_ ? surface_->h : 0; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

/// Writes the current content of any renderer as a PNG (a window's, for example).
bool saveRendererPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace platform
