#pragma once
// Every scene the game can load by name.

#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

/// The scene a plain start opens.
inline const char* const kDefaultScene = "Main";

void registerAllScenes(platform::Engine& engine);
std::vector<std::string> sceneNames();

}  // namespace app
