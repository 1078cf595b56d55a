#pragma once
// The grade tree screen, the scene "Grades": every node of the tree as a button, an info panel
// with the picked node's details and its buy button, and the ways to save and to go to battle.

namespace platform {
class Engine;
}

namespace scenes {

void registerGradesScene(platform::Engine& engine);

}  // namespace scenes
