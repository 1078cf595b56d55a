#include "scenes/main/main_scene.h"

#include <string>
#include <vector>

#include "combat/entity.h"
#include "core/common_log.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/layout/ship_saver.h"
#include "cruiser/sell/unistall_block.h"
#include "help/multi_lang.h"
#include "help/simple_help_box.h"
#include "level/common_stuff.h"
#include "platform/engine.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_builder.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/hud_controls.h"
#include "scenes/main/main_parts.h"
#include "shuttle/my_ship.h"
#include "telemetry/bug_logger.h"
#include "telemetry/statistics_stuff.h"

namespace scenes {
namespace main {

/// Money at the start of a level: enough for a station, a junction box, a battery, two
/// wires and some armour.
constexpr std::int64_t kStartMoney = 400;

platform::Image* darkPanel(platform::Node* parent, const std::string& name, glm::vec2 centre,
                           glm::vec2 size, float alpha) {
    return platform::ui::createImage(parent, name, centre, size, {0.08f, 0.11f, 0.17f, alpha},
                                     "ui_panel", {0, 0});
}

namespace {

void loadCatalog(MainParts& parts) {
    std::vector<std::string> errors;
    parts.blocks = catalog::loadBlockCatalog(platform::contentDirectory(), errors);
    for (const std::string& e : errors) Common::DebugLogError(e);
}

void buildSaver(platform::Scene& scene, MainParts& parts) {
    auto* saver = scene.createNode("ShipSaver")->addBehaviour<ShipSaver>();
    saver->shopParent = parts.canvas->find("BuildPanel");
    if (const catalog::CatalogEntry* core = parts.blocks.core()) {
        saver->MotherBlockPrefab = core->prefab;
    }
    parts.shipSaver = saver;
}

/// Hands the bootstrap what the builders made; it registers them when the scene awakes.
void wireBootstrap(MainParts& parts) {
    CommonStuff& stuff = *parts.stuff;
    stuff.mainCamera = parts.mainCamera;
    stuff.cameraController = parts.camera;
    stuff.buildMenu = parts.buildMenu;
    stuff.rotateArrows = parts.rotateArrows;
    stuff.shipSaver = parts.shipSaver;
    stuff.myShip = parts.shuttle;
    stuff.helpBox = parts.helpBox;
    stuff.blockUninstaller = parts.seller;
    stuff.islandPrefab = parts.island;
    stuff.StartMoney = kStartMoney;
    auto carrier = std::make_unique<platform::Node>("StatisticsStuff");
    carrier->addBehaviour<StatisticsStuff>();
    stuff.statisticsStuffPrefab = std::make_shared<platform::Template>(std::move(carrier));
}

void build(platform::Scene& scene) {
    MainParts parts;
    // First, so the log file holds everything the scene reports as it is built.
    scene.createNode("BugLogger")->addBehaviour<BugLogger>();
    loadCatalog(parts);
    buildSoundSource(scene);
    // The bootstrap comes next: it awakes before anything else of the scene.
    parts.stuff = scene.createNode("CommonStuff")->addBehaviour<CommonStuff>();
    platform::Canvas* canvas = platform::ui::createCanvas(scene, "Canvas");
    // The layout needs the whole reference screen: on other shapes the canvas grows.
    canvas->expand = true;
    parts.canvas = canvas->node();
    buildItems(scene, parts);
    buildWorld(scene, parts);
    buildConstruction(scene, parts);
    buildTools(scene, parts);
    buildHelp(scene, parts);
    buildItemNotice(scene, parts);
    buildHud(scene, parts);
    buildDialogueBox(parts);
    buildCruiserHelpers(scene, parts);
    buildGuidance(scene, parts);
    buildLevel(scene, parts);
    buildUpgradePanels(scene, parts);
    buildSaver(scene, parts);
    wireBootstrap(parts);
    anchorToScreenEdges(parts.canvas);
    // The pause menu covers every other control while it is open.
    if (platform::Node* pause = parts.canvas->find("PauseMenu")) pause->setAsLastSibling();
}

}  // namespace
}  // namespace main

void registerMainScene(platform::Engine& engine) {
    engine.registerScene("Main", main::build);
    engine.registerScene("ShuttleRange", [](platform::Scene& scene) {
        main::build(scene);
        main::buildPracticeTarget(scene);
    });
}

void registerDriftingCruiserScene(platform::Engine& engine) {
    engine.registerScene("DriftingCruiser", [](platform::Scene& scene) {
        main::build(scene);
        main::buildCruiserDrift(scene);
    });
}

}  // namespace scenes
