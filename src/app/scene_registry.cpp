#include "app/scene_registry.h"

#include "platform/engine.h"
#include "scenes/demo/demo_scene.h"
#include "scenes/main/main_scene.h"
#include "scenes/sandbox/sandbox_scene.h"

namespace app {

void registerAllScenes(platform::Engine& engine) {
    scenes::registerSandboxScene(engine);
    scenes::registerDemoScene(engine);
    scenes::registerMainScene(engine);
}

std::vector<std::string> sceneNames() {
    return {"Sandbox", "Demo", "Main", "ShuttleRange"};
}

}  // namespace app
