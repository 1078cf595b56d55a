#include "app/scene_registry.h"

#include "platform/engine.h"
#include "scenes/demo/demo_scene.h"
#include "scenes/main/main_scene.h"
#include "scenes/sandbox/sandbox_scene.h"

namespace app {

void registerAllScenes(platform::Engine& engine, bool devScenes) {
    scenes::registerMainScene(engine);
    if (!devScenes) return;
    scenes::registerSandboxScene(engine);
    scenes::registerDemoScene(engine);
    scenes::registerDriftingCruiserScene(engine);
}

std::vector<std::string> sceneNames(bool devScenes) {
    std::vector<std::string> names{"Main", "ShuttleRange"};
    if (devScenes) names.insert(names.end(), {"Demo", "Sandbox", "DriftingCruiser"});
    return names;
}

}  // namespace app
