// The world of the battle scene: the camera rig, the star field, the cruiser's root with its
// core block, the template of a floating island, the shuttle and the shared sound-effect
// source.

#include <memory>
#include <string>
#include <vector>

#include "combat/loot/loot_content.h"
#include "core/common_grid.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "core/multi_scene_object.h"
#include "level/common_stuff.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "presentation/background/particle_parallax.h"
#include "presentation/camera/camera_controller.h"
#include "scenes/main/main_parts.h"
#include "shuttle/my_ship.h"
#include "shuttle/shuttle_builder.h"

namespace scenes::main {
namespace {

using platform::Node;

/// Where the shuttle waits beside the cruiser, relative to the core block.
constexpr glm::vec3 kShuttleOffset{0, -3, 0};
/// Star sizes, which also stand for their nearness.
constexpr float kFarStar = 0.03f;
constexpr float kNearStar = 0.12f;

std::shared_ptr<platform::Template> makeIslandTemplate() {
    auto root = std::make_unique<Node>("Island");
    auto* body = root->addBehaviour<platform::RigidBody2D>();
    body->setGravityScale(0);
    body->setDrag(0.1f);
    body->setAngularDrag(0.1f);
    return std::make_shared<platform::Template>(std::move(root));
}

void buildCamera(platform::Scene& scene, MainParts& parts, glm::vec3 centre) {
    Node* rig = scene.createNode("CameraRig");
    rig->setPosition({centre.x, centre.y, 0});
    parts.camera = rig->addBehaviour<CameraController>();
    Node* cameraNode = rig->createChild("Main Camera");
    cameraNode->setLocalPosition({0, 0, -10});
    parts.mainCamera = cameraNode->addBehaviour<platform::Camera>();
    parts.mainCamera->orthographicSize = kCameraSize;
    parts.mainCamera->backgroundColor = {0.015f, 0.02f, 0.05f, 1};
    parts.camera->targetZoomValue = kCameraSize;
}

/// A field of stars around the cruiser: small (far) stars keep pace with the camera, big
/// (near) ones stay where they are, so panning shows depth.
void buildStars(platform::Scene& scene, glm::vec3 centre, Node* rig) {
    Node* stars = scene.createNode("Stars");
    stars->setPosition({centre.x, centre.y, 5});
    auto* field = stars->addBehaviour<platform::ParticleSystem>();
    field->sprite = platform::SpriteLibrary::instance().get("dot");
    field->rateOverTime = 12;
    field->startLifetime = {18, 30};
    field->startSpeed = {0.01f, 0.06f};
    field->startSize = {kFarStar, kNearStar};
    field->startColor = {0.75f, 0.85f, 1, 0.8f};
    field->shapeRadius = 22;
    field->maxParticles = 600;
    field->sortingOrder = -100;
    field->randomSeed = 7;
    field->Simulate(30);  // the sky is full from the first frame
    auto* depth = stars->addBehaviour<ParticleParallax>();
    depth->particleParent = stars;
    depth->origin = rig;
    depth->deltaCounting = ParticleParallax::DeltaCountingTypes::originObjMovement;
    depth->zSource = ParticleParallax::ParallaxZSource::Size;
    depth->zRange = {kFarStar, kNearStar};
}

}  // namespace

void buildSoundSource(platform::Scene& scene) {
    // Survives scene loads; a later scene's source of the same name and priority replaces it.
    Node* sfx = scene.createNode(Common::SFXSourceName);
    sfx->addBehaviour<platform::AudioSource>();
    sfx->addBehaviour<MultiSceneObject>();
}

void buildWorld(platform::Scene& scene, MainParts& parts) {
    const glm::vec3 centre = Common::CellToWorld(core::gridGeometry().half());
    buildCamera(scene, parts, centre);
    buildStars(scene, centre, parts.camera->node());

    parts.ship = scene.createNode("BigShip");
    if (const catalog::CatalogEntry* core = parts.blocks.core(); core && core->prefab) {
        core->prefab->instantiate(parts.ship, centre, 0);
    } else {
        Common::DebugLogError("The block catalog has no core block: the cruiser is empty");
    }
    parts.island = makeIslandTemplate();
    std::vector<std::string> errors;
    const loot::LootContent drops = loot::loadLootContent(platform::contentDirectory(), errors);
    for (const std::string& e : errors) Common::DebugLogError("loot/" + e);
    parts.stuff->cogs = drops.cogs;
    if (drops.repairKit) parts.stuff->namedLoot["repairKit"] = drops.repairKit;
    errors.clear();
    parts.shuttleContent = shuttle::loadShuttleContent(platform::contentDirectory(), errors);
    for (const std::string& e : errors) Common::DebugLogError("shuttle/" + e);
    parts.shuttle = shuttle::buildShuttle(scene, parts.shuttleContent,
                                          centre + kShuttleOffset + glm::vec3{0, 0, -1});
}

}  // namespace scenes::main
