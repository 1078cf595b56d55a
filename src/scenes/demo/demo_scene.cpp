/*
 * Registers the demo scene and assembles it from the parts declared in demo_parts.h. The order of
 * building matters: the camera comes first because captions and transition use it, the world
 * precedes the HUD that searches it by name, and the transition comes last because it looks for a
 * panel on the canvas.
 */
#include "scenes/demo/demo_scene.h"

#include "core/common_state.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_builder.h"
#include "scenes/demo/demo_parts.h"
#include "telemetry/bug_logger.h"

namespace scenes {
namespace {

void build(platform::Scene& scene) {
    // First, so the start's log file holds everything the scene reports as it is built.
    scene.createNode("BugLogger")->addBehaviour<BugLogger>();
    platform::Node* cameraNode = scene.createNode("Main Camera");
    cameraNode->setLocalPosition({0, 0, -10});
    auto* camera = cameraNode->addBehaviour<platform::Camera>();
    camera->orthographicSize = 10;
    Common::mainCamera = camera;

    std::vector<demo::WorldLabel> captions;
    demo::buildWorld(scene, captions);

    platform::Canvas* canvas = platform::ui::createCanvas(scene, "Canvas");
    platform::Node* root = canvas->node();
    // Captions under the world objects, placed through the camera.
    platform::Node* captionRoot = platform::ui::createStretched(root, "Captions")->node();
    for (const demo::WorldLabel& c : captions) {
        // A caption without a position of its own goes 1.25 world units below its node.
        const glm::vec3 world = c.at ? *c.at : c.node->position() + glm::vec3(0, -1.25f, 0);
        const glm::vec3 viewport = camera->WorldToViewportPoint(world);
        // Viewport fractions become canvas units counted from the lower left corner, matching the
        // label's {0, 0} anchor: (0.5, 0.5) lands at (640, 360). This happens once, so captions do
        // not follow objects that move later.
        const glm::vec2 p{viewport.x * 1280, viewport.y * 720};
        platform::ui::createLabel(captionRoot, c.text, c.text, p, {130, 22}, 13,
                                  platform::TextAnchor::MiddleCenter, {0, 0});
    }
    demo::buildWidgets(root);
    demo::buildTexts(root);
    demo::buildHud(scene, root);
    demo::buildHelp(root);
    demo::buildTransition(scene);
}

}  // namespace

void registerDemoScene(platform::Engine& engine) {
    // The close button in buildTransition reloads the scene by this same name, so the two must
    // agree.
    engine.registerScene("Demo", build);
}

}  // namespace scenes
