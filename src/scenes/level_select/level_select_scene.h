#pragma once
// The campaign map, "LevelSelect": one icon per campaign level along a route, coloured by
// progress, with a start button beside the opened icon, and the way back to the menu.

namespace platform {
class Engine;
}

namespace scenes {

void registerLevelSelectScene(platform::Engine& engine);

}  // namespace scenes
