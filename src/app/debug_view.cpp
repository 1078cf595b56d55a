#include "app/debug_view.h"

#include <SDL.h>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/screen.h"

namespace app {
namespace {

struct View {
    const platform::Camera* camera = nullptr;
    glm::vec2 toScreen(glm::vec3 world) const {
        const float w = static_cast<float>(platform::Screen::width);
        const float h = static_cast<float>(platform::Screen::height);
        glm::vec3 v;
        if (camera) {
            v = camera->WorldToViewportPoint(world);
        } else {
            const float halfHeight = 10, halfWidth = 10 * w / h;
            v = {0.5f + world.x / (2 * halfWidth), 0.5f + world.y / (2 * halfHeight), 0};
        }
        return {v.x * w, (1 - v.y) * h};  // SDL's y grows downwards
    }
};

void drawTree(SDL_Renderer* r, const View& view, const platform::Node& node) {
    if (!node.activeInHierarchy()) return;
    const glm::vec2 p = view.toScreen(node.position());
    const float s = 4;
    SDL_RenderDrawLineF(r, p.x - s, p.y, p.x + s, p.y);
    SDL_RenderDrawLineF(r, p.x, p.y - s, p.x, p.y + s);
    for (const auto& c : node.children()) drawTree(r, view, *c);
}

}  // namespace

void drawDebugView(SDL_Renderer* renderer, platform::Engine& engine) {
    View view;
    engine.activeScene().root()->getBehaviourInChildren<platform::Camera>();
    view.camera = engine.activeScene().root()->getBehaviourInChildren<platform::Camera>();
    SDL_SetRenderDrawColor(renderer, 8, 12, 24, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 120, 220, 160, 255);
    drawTree(renderer, view, *engine.activeScene().root());
    drawTree(renderer, view, *engine.persistentScene().root());
}

}  // namespace app
