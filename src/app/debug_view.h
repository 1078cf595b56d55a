#pragma once
// A plain drawing of the scene for the window: every node as a small cross, seen through the
// scene's first camera (or a default view of 20 units around the origin).

struct SDL_Renderer;

namespace platform {
class Engine;
}

namespace app {

void drawDebugView(SDL_Renderer* renderer, platform::Engine& engine);

}  // namespace app
