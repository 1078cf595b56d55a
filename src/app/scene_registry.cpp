/*
 * Registers the game's scenes with the engine and lists the scene names that go with them. The two
 * lists are kept by hand and nothing here compares them, so a new scene needs a change in both
 * functions, on the same side of devScenes.
 */
#include "app/scene_registry.h"

#include "platform/engine.h"
#include "scenes/demo/demo_scene.h"
#include "scenes/grades/grades_scene.h"
#include "scenes/hangar/hangar_scene.h"
#include "scenes/level_select/level_select_scene.h"
#include "scenes/main/main_scene.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/sandbox/sandbox_scene.h"
#include "scenes/story/story_scene.h"

namespace app {

void registerAllScenes(platform::Engine& engine, bool devScenes) {
    scenes::registerMenuScene(engine);
    scenes::registerLevelSelectScene(engine);
    scenes::registerMainScene(engine);
    scenes::registerGradesScene(engine);
    scenes::registerHangarScene(engine);
    scenes::registerStoryScene(engine);
    if (!devScenes) return;
    scenes::registerSandboxScene(engine);
    scenes::registerDemoScene(engine);
    scenes::registerDriftingCruiserScene(engine);
}

std::vector<std::string> sceneNames(bool devScenes) {
    std::vector<std::string> names{"Menu",   "LevelSelect", "Main", "ShuttleRange",
                                   "Grades", "Hangar",      "Story"};
    // Appended last, so the names above keep their positions in both cases.
    if (devScenes) names.insert(names.end(), {"Demo", "Sandbox", "DriftingCruiser"});
    return names;
}

}  // namespace app
