#pragma once
// The hangar, the scene "Hangar": the inventory in three columns, the hull in use with its
// socket markers, the drop zones for upgrading and recycling, the parts counters, the item
// panel, the ship scanner and the way back to battle.

namespace platform {
class Engine;
}

namespace scenes {

void registerHangarScene(platform::Engine& engine);

}  // namespace scenes
