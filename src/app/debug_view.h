#pragma once
// An overlay over the drawn scene (`--debug-view`): every collider's outline, and every node
// without one as a small cross, seen through the scene's first camera or a default view.

struct SDL_Renderer;

namespace platform {
class Engine;
}

namespace app {

void drawDebugView(SDL_Renderer* renderer, platform::Engine& engine);

}  // namespace app
