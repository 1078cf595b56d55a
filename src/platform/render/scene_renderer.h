#pragma once
// Draws a frame of the running game into an SDL renderer (a window's, or the software one of
// a headless run): the world's sprites, lines and particles in depth order through the first
// camera, then the canvases. Textures of sprites and texts are cached between frames.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render/render_context.h"

namespace platform {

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

  private:
    void collect(Scene& scene);
    Camera* findCamera(Engine& engine);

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
    std::vector<std::pair<class Node*, bool>> stack_;
    Ref<Camera> camera_;
    FrameStats stats_;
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
    int height() const { return surface_ ? surface_->h : 0; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

/// Writes the current content of any renderer as a PNG (a window's, for example).
bool saveRendererPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace platform
