#pragma once
// The battle scene, "Main": the cruiser with its core block, the build menu with the
// authored block set, the wire and sell tools, the HUD and the level bootstrap; and
// "ShuttleRange", the same with a practice target for the shuttle.

namespace platform {
class Engine;
}

namespace scenes {

void registerMainScene(platform::Engine& engine);
/// For developers: "DriftingCruiser", the battle with a cruiser that drifts and turns.
void registerDriftingCruiserScene(platform::Engine& engine);

}  // namespace scenes
