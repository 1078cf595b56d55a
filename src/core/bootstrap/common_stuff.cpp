#include "core/common_stuff.h"

#include "combat/entity_registry.h"
#include "core/common_time.h"
#include "cruiser/block_registry.h"
#include "cruiser/cell_map.h"
#include "energy/energy_manager.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/files.h"

namespace {
// Its presence in the data directory gives money and grade points for testing levels.
constexpr const char* kCheatMarkerFile = "/wabblequint7.txt";
constexpr std::int64_t kCheatAmount = 999999999;

// Installed with this file: wherever a level bootstrap can exist, ramps see its pause menu.
const bool pauseMenuTestInstalled = [] {
    Common::IsPauseMenuOpen = [] {
        const CommonStuff* stuff = Common::commonStuff.get();
        const platform::Node* menu = stuff ? stuff->pauseMenu.get() : nullptr;
        return menu && menu->activeSelf();
    };
    return true;
}();
}  // namespace

void CommonStuff::awake() {
    platform::Engine& engine = platform::engine();
    // The level starts frozen; the first mode change ramps time up. The physics step length
    // stays as it was.
    engine.time().setTimeScale(0);
    Common::commonStuff = this;
    // Nothing of the scene has registered yet: every block and entity does so in its own
    // creation step, after this one.
    Common::AllEnemies.clear();
    Common::AllPlayerEn.clear();
    Common::AllBlocks.clear();
    EnergyManager::ClearAllData();
    // The network finds blocks through the grid; the new level's map starts empty.
    EnergyManager::blockAtCell = &Common::FindTransformByCell;
    Common::RecreateOccupancyMap();
    if (!engine.input().mousePresent()) engine.time().setTargetFrameRate(60);

    Common::alwaysActiveMono = this;
    Common::gunsTarget = gunsTarget;
    Common::mainCamera = mainCamera;
    Common::GoodCellColor = GoodCellColor;
    Common::BadCellColor = BadCellColor;
    Common::gameZoneLeftDownCorner = gameZoneLeftDownCorner;
    Common::gameZoneRightUpCorner = gameZoneRightUpCorner;
    Common::moneyText = moneyText;
    Common::gradePointsText = gradePointsText;

    Common::SetMoney(StartMoney);
    startTask(EnergyManager::management());

    Common::islandPrefab = islandPrefab;
    Common::_LittleModeHideGUI = LittleModeHideGUI;
    Common::_LittleModeGUI = LittleModeGUI;
    Common::DeathScreen = DeathScreen;
    Common::ChangeModeButton = ChangeModeButton;
    Common::PauseButton = PauseButton;
    Common::console = console;

    pauseHideGUIwasShown.assign(pauseHideGUI.size(), false);
    if (platform::Node* image = endlessModeImage.get()) image->setActive(Common::endlessMode);
    Common::_prBlock = std::make_unique<platform::MaterialPropertyBlock>();
    Common::slowDownTimeSound = slowDownTimeSound;
    Common::speedUpTimeSound = speedUpTimeSound;
    Common::audioMixer = audioMixer;

    CheatMoney();
}

void CommonStuff::CheatMoney() {
    if (!platform::files::exists(platform::files::dataDirectory() + kCheatMarkerFile)) return;
    Common::SetMoney(kCheatAmount);
    Common::SetGradePoints(kCheatAmount);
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
