#pragma once
// The status line of a headless run: what a scripted session prints to show the level moving.

#include <string>

namespace platform {
class Engine;
}

namespace app {

/// "t=… money=… blocks=… floating=… level=… wave=shown/count enemies=… core=… | kind@x,y
/// charge/max …": game time, money, blocks on the grid, blocks drifting away, the level being
/// played (from 1; after a passed level, the next one), the waves of that level shown and in
/// all, the enemies alive, the core block's health, then every energy node of the network in
/// registration order, its kind one of station, junction, battery, core or node.
std::string statusLine(platform::Engine& engine);

}  // namespace app
