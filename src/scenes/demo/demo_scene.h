#pragma once
// "Demo": every renderer, shader effect and UI widget of the game at once, so that one
// screenshot shows they all draw. The scene opens with the transition circle.

namespace platform {
class Engine;
}

namespace scenes {

void registerDemoScene(platform::Engine& engine);

}  // namespace scenes
