#include "app/scene_registry.h"

#include "platform/engine.h"
#include "scenes/sandbox/sandbox_scene.h"

namespace app {

void registerAllScenes(platform::Engine& engine) {
    scenes::registerSandboxScene(engine);
}

std::vector<std::string> sceneNames() {
    return {"Sandbox"};
}

}  // namespace app
