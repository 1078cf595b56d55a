#pragma once
// "Sandbox": a small living scene for trying the engine out. Drones (physics bodies) appear at
// random places and bounce off each other and the walls; a click or tap adds one where it
// lands.

namespace platform {
class Engine;
}

namespace scenes {

void registerSandboxScene(platform::Engine& engine);

}  // namespace scenes
