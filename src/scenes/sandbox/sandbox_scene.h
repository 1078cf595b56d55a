#pragma once
// "Sandbox": a small living scene for trying the engine out. Drones appear at random places,
// drift and bounce inside the view; a click or tap adds one where it lands.

namespace platform {
class Engine;
}

namespace scenes {

void registerSandboxScene(platform::Engine& engine);

}  // namespace scenes
