#include "level/common_stuff.h"

#include "combat/entity_registry.h"
#include "combat/loot_templates.h"
#include "combat/shuttle_ref.h"
#include "core/common_log.h"
#include "core/common_time.h"
#include "core/multi_scene_object.h"
#include "core/services/service.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/cell_map.h"
#include "cruiser/grid_cell_lookup.h"
#include "cruiser/layout/ship_saver.h"
#include "cruiser/sell/unistall_block.h"
#include "enemies/level_manager.h"
#include "enemies/shield_mob.h"
#include "energy/energy_manager.h"
#include "help/simple_help_box.h"
#include "level/common_modes.h"
#include "level/level_save_files.h"
#include "level/level_services.h"
#include "persistence/saves/settings_at_start.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/node.h"
#include "platform/ui/rect_transform.h"
#include "presentation/camera/camera_controller.h"
#include "progression/apply/grade_applier.h"
#include "progression/apply/grade_file.h"
#include "shuttle/items/stuff.h"
#include "shuttle/my_ship.h"
#include "telemetry/statistics_core.h"
#include "telemetry/statistics_stuff.h"

namespace {
// Its presence in the data directory gives money and grade points for testing levels.
constexpr const char* kCheatMarkerFile = "/wabblequint7.txt";
constexpr std::int64_t kCheatAmount = 999999999;
// The level starts in shuttle mode this many frames after its creation.
constexpr int kFirstModeChangeFrames = 3;

// The menus, the camera and the saver register themselves when they wake, which may come
// before or after this bootstrap: an empty field must not undo that.
template <class T>
void registerIfSet(platform::Ref<T>& common, const platform::Ref<T>& authored) {
    if (authored) common = authored;
}
}  // namespace

void CommonStuff::awake() {
    platform::Engine& engine = platform::engine();
    // The level starts frozen; the first mode change ramps time up. The physics step length
    // stays as it was.
    engine.time().setTimeScale(0);
    Common::commonStuff = this;
    registerIfSet(Common::gradeApplier, gradeApplier);
    // A new level reports each missing service again.
    services::resetMissingReports();
    // Nothing of the scene has registered yet: every block and entity does so in its own
    // creation step, after this one.
    Common::AllEnemies.clear();
    Common::AllPlayerEn.clear();
    Common::AllBlocks.clear();
    Common::shieldMobs.clear();
    EnergyManager::ClearAllData();
    // The network finds blocks through the grid; the new level's map starts empty.
    EnergyManager::SetCellLookup(&cruiser::gridCellLookup());
    cruiser::RecreateOccupancyMap();
    if (!engine.input().mousePresent()) engine.time().setTargetFrameRate(60);

    Common::alwaysActiveMono = this;
    Common::gunsTarget = gunsTarget;
    Common::mainCamera = mainCamera;
    registerIfSet(Common::buildMenu, buildMenu);
    Common::GoodCellColor = GoodCellColor;
    Common::BadCellColor = BadCellColor;
    Common::gameZoneLeftDownCorner = gameZoneLeftDownCorner;
    Common::gameZoneRightUpCorner = gameZoneRightUpCorner;
    Common::moneyText = moneyText;
    Common::gradePointsText = gradePointsText;

    Common::SetMoney(StartMoney);
    level::LoadGeneralAtStart();
    // The inventory and build come from the general data in memory (loaded from the general
    // save first, when there is one), before the shuttle fits its build in its creation step.
    // A scene without an item archive keeps the shuttle its content built.
    if (!Items::Stuff::allItems().empty()) Items::Stuff::LoadBuild();
    Common::cogs = cogs;
    combat::namedLoot = namedLoot;
    startTask(EnergyManager::management());

    Common::islandPrefab = islandPrefab;
    Common::rotateArrows = rotateArrows;
    Common::_LittleModeHideGUI = LittleModeHideGUI;
    Common::_LittleModeGUI = LittleModeGUI;
    registerIfSet(Common::cameraController, cameraController);
    registerIfSet(Common::myShip, myShip);
    registerIfSet(Common::shipSaver, shipSaver);
    Common::DeathScreen = DeathScreen;
    Common::levelText = levelText;
    Common::ghostButton = ghostButton;
    Common::ChangeModeButton = ChangeModeButton;
    Common::PauseButton = PauseButton;
    // The dangerous controls of the last level are gone: gather this level's on first use,
    // all of them in their authored state.
    Common::DangerousGUI.clear();
    Common::GUIneededToBeShown.clear();
    Common::guiHidden = false;
    Common::console = console;
    registerIfSet(Common::helpBox, helpBox);
    registerIfSet(Common::blockUninstaller, blockUninstaller);

    pauseHideGUIwasShown.assign(pauseHideGUI.size(), false);
    if (platform::Node* image = endlessModeImage.get()) image->setActive(Common::endlessMode);
    Common::_prBlock = std::make_unique<platform::MaterialPropertyBlock>();
    Common::circleSceneTransition = circleTransition;
    if (ShipSaver* saver = Common::shipSaver.get()) saver->Init();
    Common::slowDownTimeSound = slowDownTimeSound;
    Common::speedUpTimeSound = speedUpTimeSound;
    findSharedSoundSource();
    Common::audioMixer = audioMixer;
    saves::ApplyStoredSettings();

    Common::doSmthLater([] { Common::ChangeMode(true, false); }, kFirstModeChangeFrames, this);
    if (!StatisticsCore::statisticsStuff && statisticsStuffPrefab) {
        statisticsStuffPrefab->instantiate(nullptr, {0, 0, 0}, 0);
    }
    level::LoadProgressAtStart(LevelManger.get());
    applyBoughtGrades();

    CheatMoney();
}

void CommonStuff::applyBoughtGrades() {
    // The grades scale what the fitted build gives the shuttle, so it is fitted first; the
    // shuttle's own start then finds it fitted and keeps the scaled values.
    auto* shuttle = dynamic_cast<MyShip*>(Common::myShip.get());
    if (shuttle) shuttle->LoadShip();
    GradeApplier::ApplyGrades(GradeTree::LoadGrades(""), shuttle);
    // The stored cruiser was rebuilt above and its turrets start before the level's services
    // are installed: they must find the grades already.
    if (GradeApplier* applier = Common::gradeApplier.get()) {
        services::Service<TurretGrades>::install(*applier, *applier);
    }
}

void CommonStuff::start() {
    level::installServices(*node());
}

bool CommonStuff::IsPauseMenuOpen() const {
    const platform::Node* menu = pauseMenu.get();
    return menu && menu->activeSelf();
}

void CommonStuff::findSharedSoundSource() {
    const MultiSceneObject* carrier = MultiSceneObject::FindObjectWithName(Common::SFXSourceName);
    platform::AudioSource* source =
        carrier ? carrier->node()->getBehaviour<platform::AudioSource>() : nullptr;
    if (!source) {
        Common::DebugLogWarning("No sound source on a persistent object named \"" +
                                Common::SFXSourceName + "\": sound effects stay silent");
    }
    Common::SFXSource = source;
}

void CommonStuff::CheatMoney() {
    if (!platform::files::exists(platform::files::dataDirectory() + kCheatMarkerFile)) return;
    Common::SetMoney(kCheatAmount);
    Common::SetGradePoints(kCheatAmount);
}

void CommonStuff::HideBuildNotification() {
    // Far below the screen; the banner is brought back by whoever shows it.
    if (platform::RectTransform* banner = buildNotification.get()) {
        banner->setAnchoredPosition({0, -5000});
    }
}

void CommonStuff::OpenUrl(const std::string& Url) {
    platform::Application::OpenURL(Url);
}

void CommonStuff::CloseApp() {
    platform::Application::Quit();
}

void CommonStuff::SetTimeScale(float timeScale) {
    Common::SetTimeScale(timeScale);
}
