#pragma once
// Every scene the game can load by name: the players' scenes, and behind an option the
// developers' ones (the widget board and the physics sandbox).

#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

/// The scene a plain start opens.
inline const char* const kDefaultScene = "Menu";
/// The scene a start with a chosen level opens.
inline const char* const kBattleScene = "Main";

void registerAllScenes(platform::Engine& engine, bool devScenes = false);
/// The names registerAllScenes registers with the same flag, players' scenes first.
std::vector<std::string> sceneNames(bool devScenes = false);

}  // namespace app
