/*
 * Draws a frame in two layers: world renderers gathered from the active and persistent scenes and
 * sorted by depth, then the canvases of both scenes. render() fills one shared RenderContext with
 * size, times, caches and camera mapping, and the draw calls work through it. Per frame it chooses
 * between band drawing straight into a software surface and plain SDL. SoftwareTarget wraps the
 * same path around a surface in memory.
 */
#include "platform/render/scene_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/band_drawer.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui_draw.h"

namespace platform {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : sdl_(renderer),
      textures_(std::make_unique<TextureCache>(renderer)),
      texts_(std::make_unique<TextCache>(renderer)) {
    SDL_RendererInfo info{};
    // A software renderer made on a bare surface has no window, so this stays false for it and its
    // surface must come through setSurface.
    softwareWindow_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                      std::string_view(info.name) == "software" &&
                      SDL_RenderGetWindow(renderer) != nullptr;
}

SceneRenderer::~SceneRenderer() = default;

// Replaces the whole drawer; render() gives it its target again each frame, so no target needs
// carrying over.
void SceneRenderer::setBandThreads(int threads, long long pixelsWorthThreads) {
    bands_ = std::make_unique<BandDrawer>(threads, pixelsWorthThreads);
}

// Null tells render() to draw the frame through SDL instead. The answer is worked out anew per
// frame, since size, scale, target and window surface can change in between.
SDL_Surface* SceneRenderer::bandSurface(int w, int h) {
    if (!bandDrawing_) return nullptr;
    // Only where SDL's own drawing maps one to one onto the surface.
    int lw = 0, lh = 0;
    float sx = 1, sy = 1;
    SDL_RenderGetLogicalSize(sdl_, &lw, &lh);
    SDL_RenderGetScale(sdl_, &sx, &sy);
    if (lw > 0 || lh > 0 || sx != 1 || sy != 1 || SDL_GetRenderTarget(sdl_)) return nullptr;
    SDL_Surface* s = surface_;
    if (!s && softwareWindow_) {
        // After a resize the renderer takes the window's new surface on its next drawing;
        // asking for it here gives the same one.
        SDL_RenderFlush(sdl_);
        s = SDL_GetWindowSurface(SDL_RenderGetWindow(sdl_));
    }
    if (!s || s->w != w || s->h != h || !BandDrawer::canDrawInto(s)) return nullptr;
    return s;
}

Camera* SceneRenderer::findCamera(Engine& engine) {
    // The last camera is kept while it stays active and enabled; otherwise the active scene is
    // searched before the persistent one.
    if (Camera* c = camera_.get(); c && c->isActiveAndEnabled()) return c;
    camera_ = engine.activeScene().root()->getBehaviourInChildren<Camera>();
    if (!camera_) camera_ = engine.persistentScene().root()->getBehaviourInChildren<Camera>();
    return camera_.get();
}

SceneRenderer::Kind SceneRenderer::kindOf(const Behaviour& b) {
    const std::type_info* type = &typeid(b);
    // Types are compared by the address of their type_info, so the casts below run only the first
    // time an address is seen.
    for (const auto& [t, kind] : kinds_) {
        if (t == type) return kind;
    }
    Kind kind = Kind::Other;
    if (const auto* r = dynamic_cast<const Renderer*>(&b)) {
        // A Graphic is a Renderer too, so it must be told apart here or UI elements would be
        // collected as world items.
        kind = dynamic_cast<const Graphic*>(r) ? Kind::Ui : Kind::World;
    } else if (dynamic_cast<const Canvas*>(&b)) {
        kind = Kind::Canvas;
    }
    kinds_.emplace_back(type, kind);
    return kind;
}

void SceneRenderer::collect(Scene& scene) {
    // Depth first without recursion; canvases are drawn separately.
    stack_.clear();
    // The stack pops the last entry first, so children are pushed in reverse to be visited in
    // their own order. That order becomes the item sequence, which settles ties in sorting.
    for (auto it = scene.root()->children().rbegin(); it != scene.root()->children().rend(); ++it) {
        stack_.emplace_back(it->get(), true);
    }
    while (!stack_.empty()) {
        Node* n = stack_.back().first;
        stack_.pop_back();
        // Skipping before the children are pushed leaves out the whole subtree; the canvas check
        // below does the same.
        if (!n->activeInHierarchy()) continue;
        bool canvas = false;
        for (const auto& b : n->behaviours()) canvas = canvas || kindOf(*b) == Kind::Canvas;
        if (canvas) continue;
        for (const auto& b : n->behaviours()) {
            if (kindOf(*b) != Kind::World) continue;
            // The static cast is sound because kindOf gives World only after a dynamic cast to
            // Renderer succeeded.
            auto* r = static_cast<Renderer*>(b.get());
            if (!r->isActiveAndEnabled() || !r->visible()) continue;
            items_.push_back(
                {r, r->sortingOrder, n->position().z, static_cast<int>(items_.size())});
        }
        const auto& kids = n->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack_.emplace_back(it->get(), true);
    }
}

// Sorts by order, then depth, then sequence, reusing the last result when nothing relevant
// changed. For example, items (order 0, z 1), (order 0, z 5) and (order -1, z 0) are drawn as the
// third, the second, the first.
void SceneRenderer::sortItems() {
    const bool same =
        items_.size() == lastCollected_.size() &&
        std::equal(items_.begin(), items_.end(), lastCollected_.begin(),
                   [](const Item& a, const Item& b) {
                       // Sequence needs no comparison: it equals the position in the collected
                       // list. Old renderer pointers are only compared here, not followed, so ones
                       // left from the last frame do no harm.
                       return a.renderer == b.renderer && a.order == b.order && a.z == b.z;
                   });
    if (same) {
        items_ = lastSorted_;
        return;
    }
    lastCollected_ = items_;
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        // Without this last key, std::sort could swap equal items between frames and make
        // overlapping sprites flicker.
        return a.sequence < b.sequence;
    });
    lastSorted_ = items_;
}

void SceneRenderer::render(Engine& engine) {
    int w = 0, h = 0;
    // With a logical size (a window keeping the canvas aspect) drawing works in it.
    SDL_RenderGetLogicalSize(sdl_, &w, &h);
    // SDL reports a logical size of 0 x 0 when none is set.
    if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(sdl_, &w, &h);
    RenderContext& ctx = context_;
    ctx.sdl = sdl_;
    ctx.width = w;
    ctx.height = h;
    ctx.realTime = engine.time().realTime();
    ctx.gameTime = engine.time().time();
    ctx.textures = textures_.get();
    ctx.texts = texts_.get();
    ctx.drawCalls = 0;
    const Camera* camera = findCamera(engine);
    // Without a camera the background is black and the world is skipped, but canvases are still
    // drawn.
    glm::vec4 bg{0, 0, 0, 1};
    if (camera) {
        const Node* cn = camera->node();
        const glm::vec3 p = cn->position();
        ctx.cameraPosition = {p.x, p.y};
        const float rad = glm::radians(cn->rotation());
        ctx.cameraCos = std::cos(rad);
        ctx.cameraSin = std::sin(rad);
        // The orthographic size is half the visible height in world units: 720 pixels with size 10
        // give 720 / 20 = 36 pixels per unit. The lower bound prevents division by zero.
        ctx.pixelsPerUnit = h / (2 * std::max(1e-4f, camera->orthographicSize));
        bg = camera->backgroundColor;
    }
    const SDL_Color c = toSdlColor(bg);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, 255);
    // Cleared first so that a frame without a band surface does not reuse the last frame's drawer.
    ctx.direct = nullptr;
    if (SDL_Surface* surface = bandSurface(w, h)) {
        if (!bands_) bands_ = std::make_unique<BandDrawer>();
        bands_->setTarget(surface);
        ctx.direct = bands_.get();
        ctx.direct->fill(c);
    } else {
        ctx.beforeSdlDraw();
        SDL_RenderClear(sdl_);
    }

    items_.clear();
    if (camera) {
        // Both scenes go into one list, so their renderers interleave by depth; on a full tie the
        // active scene's are drawn first.
        collect(engine.activeScene());
        collect(engine.persistentScene());
        sortItems();
        for (const Item& item : items_) item.renderer->draw(ctx);
    }
    drawCanvases(ctx, engine.activeScene());
    drawCanvases(ctx, engine.persistentScene());
    // Waiting work must be drawn before the draw calls are read below.
    ctx.finish();
    stats_.renderers = static_cast<int>(items_.size());
    stats_.drawCalls = ctx.drawCalls;
    stats_.textRenders = texts_->rendersThisFrame();
    texts_->endFrame();
}

SoftwareTarget::SoftwareTarget(int width, int height) {
    // Sizes below 1 are raised to 1. On failure here or below, renderer_ or scene_ stays null, so
    // check ok() before calling render() or sceneRenderer().
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::error(std::string("cannot make a drawing surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::error(std::string("cannot start the software renderer: ") + SDL_GetError());
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    scene_->setSurface(surface_);
}

SoftwareTarget::~SoftwareTarget() {
    // Released in reverse order of creation: the scene renderer's caches use the SDL renderer,
    // which in turn draws into the surface.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareTarget::savePng(const std::string& path) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::error("cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

SDL_Color SoftwareTarget::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may be more than width times four, so the row is found in
    // bytes before indexing 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    SDL_Color c;
    SDL_GetRGBA(p, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool saveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // Pixels are read back in the surface's own format and pitch, so they need no conversion
    // before saving.
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (ok) ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::error("cannot write " + path + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform
