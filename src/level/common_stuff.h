#pragma once
// The main scene's bootstrap behaviour: at creation it stops game time, registers the scene's
// authored references in Common and sets the level up. It also carries the scene-level
// commands bound to buttons.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/common_state.h"
#include "core/services/pause_menu.h"
#include "core/services/story_transition.h"
#include "platform/behaviour.h"
#include "progression/panels/dangerous_controls.h"

class BuildMenu;
class LevelManager;
class CameraController;
class CircleSceneTransition;
class GhostButton;
class RotateArrows;
class UIColorTint;
class Entity;
class ShipSaver;
class UnistallBlock;
class GradeApplier;
class UpgradeBigShip;
class UpgradeShuttle;
namespace SimpleHelp {
class SimpleHelpBox;
}
namespace platform {
class RectTransform;
}

class CommonStuff : public platform::Cloneable<CommonStuff>,
                    public PauseMenu,
                    public StoryTransition,
                    public DangerousControls {
  public:
    std::string_view typeName() const override { return "CommonStuff"; }

    // Authored on the main scene.
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<platform::Node> gunsTarget;
    /// The menus register themselves too: an empty field keeps what registered.
    platform::Ref<BuildMenu> buildMenu;
    platform::Ref<CameraController> cameraController;
    /// The shuttle of the scene.
    platform::Ref<Entity> myShip;
    platform::Ref<ShipSaver> shipSaver;
    /// Applies the bought grades when the level starts.
    platform::Ref<GradeApplier> gradeApplier;
    /// The upgrade windows bought with money; their buttons call them, nothing else does.
    platform::Ref<UpgradeBigShip> bigShipUpgrader;
    platform::Ref<UpgradeShuttle> shuttleUpgrader;
    /// The level driver, whose chosen level the saves of the start apply to.
    platform::Ref<LevelManager> LevelManger;
    std::int64_t StartMoney = 0;
    /// Money drop templates, ascending by value.
    std::vector<std::shared_ptr<const platform::Template>> cogs;
    /// Pickups by the name entities give them in their special loot.
    std::map<std::string, std::shared_ptr<const platform::Template>, std::less<>> namedLoot;
    glm::vec4 GoodCellColor{0, 1, 0, 1};
    glm::vec4 BadCellColor{1, 0, 0, 1};
    glm::vec2 gameZoneLeftDownCorner{0, 0};
    glm::vec2 gameZoneRightUpCorner{0, 0};
    /// Floating island template; must carry a 2D rigid body at its root.
    std::shared_ptr<const platform::Template> islandPrefab;
    /// The statistics carrier, made once per process by the first level that starts.
    std::shared_ptr<const platform::Template> statisticsStuffPrefab;
    platform::Ref<platform::TextLabel> moneyText;
    platform::Ref<platform::TextLabel> gradePointsText;
    platform::Ref<platform::Node> pauseMenu;
    platform::Ref<RotateArrows> rotateArrows;
    std::vector<platform::Ref<platform::Node>> LittleModeHideGUI;
    std::vector<platform::Ref<platform::Node>> LittleModeGUI;
    std::vector<platform::Ref<platform::Node>> pauseHideGUI;
    platform::Ref<platform::Node> DeathScreen;
    platform::Ref<UIColorTint> levelText;
    platform::Ref<GhostButton> ghostButton;
    platform::Ref<CircleSceneTransition> circleTransition;
    /// Shown only in endless mode.
    platform::Ref<platform::Node> endlessModeImage;
    platform::Ref<platform::Node> ChangeModeButton;
    platform::Ref<platform::Node> PauseButton;
    /// The build notification banner.
    platform::Ref<platform::RectTransform> buildNotification;
    std::shared_ptr<const platform::AudioClip> slowDownTimeSound;
    std::shared_ptr<const platform::AudioClip> speedUpTimeSound;
    std::shared_ptr<platform::AudioMixer> audioMixer;
    platform::Ref<platform::TextLabel> console;
    platform::Ref<SimpleHelp::SimpleHelpBox> helpBox;
    /// The sell tool.
    platform::Ref<UnistallBlock> blockUninstaller;

    // Runtime state.
    /// The pending delayed scene change.
    platform::TaskHandle sceneChanger;
    /// A change to the hangar is under way.
    bool goHangar = false;
    /// Game time scale before the pause.
    float prevTimeScale = 1;
    /// Visibility of pauseHideGUI before the pause.
    std::vector<bool> pauseHideGUIwasShown;
    /// State of the dissolve toggle.
    bool dissolved = false;

    /// The bootstrap of the level.
    void awake() override;
    /// Every object of the scene has woken and registered itself: installs the level's
    /// services from the behaviours that provide them.
    void start() override;
    /// Time ramps wait while the pause menu is open.
    bool IsPauseMenuOpen() const override;

    /// Money and grade points become 999999999 when the marker file exists in the data
    /// directory.
    void CheatMoney();
    void SaveGeneral();
    /// Saves only in endless mode.
    void SaveEndless();
    /// Deletes only in endless mode.
    void DeleteEndlessSave(const std::string& fileName);
    void OpenUrl(const std::string& Url);
    void CloseApp();
    void SetTimeScale(float timeScale);

    // Bound to the scene's buttons.
    /// Toggles between shuttle and cruiser mode.
    void ChangeMode();
    void ChangeMode(bool toShuttle);
    /// Restores the dangerous controls when they are hidden; otherwise nothing.
    void HideDangerousGUI();
    /// The upgrade windows' side of the dangerous controls (see DangerousControls).
    void ToggleDangerousControls() override;
    /// The first press dissolves the cruiser and kills the enemies, the second brings the
    /// cruiser back.
    void ToggleDissolve();
    /// Opening stores the time scale and stops time; closing restores it.
    void TogglePause();
    /// Moves the build notification banner off the screen.
    void HideBuildNotification();

    // Leaving the level: each waits 1.15 s of real time while the transition closes.
    /// Replaces a pending change; saves nothing.
    void GoToMenu1dot15();
    /// Replaces a pending change; saves the run and the campaign record.
    void GoToHangar1dot15();
    /// Nothing once the hangar change has begun; does not stop a pending change.
    void GoToStory1dot15();
    /// The story transition's side of a passed level (see StoryTransition).
    void LeaveForStory() override;
    /// "Menu" loads at once; "2%Menu" after 2 s of game time.
    void GoToScene(const std::string& sceneName);
    /// Stops the pending change; a hangar change stays marked.
    void StopSceneChange();

  private:
    void findSharedSoundSource();
    /// Fits the shuttle and applies the grades file to it and to what starts after.
    void applyBoughtGrades();
    platform::Task menuChange();
    platform::Task hangarChange();
    platform::Task storyChange();
    /// The campaign record of the level the player leaves, in campaign mode.
    void storeCampaignRecord();
};

namespace Common {
// The level's own objects, registered by its bootstrap: they live here rather than with the
// rest of the global state because only the level above every subsystem may name them.
/// Rotation arrows of the build selection.
inline platform::Ref<RotateArrows> rotateArrows;
/// The level caption.
inline platform::Ref<UIColorTint> levelText;
/// The shuttle's ghost button.
inline platform::Ref<GhostButton> ghostButton;
/// The effect that covers the screen while a scene change waits.
inline platform::Ref<CircleSceneTransition> circleSceneTransition;
inline platform::Ref<CommonStuff> commonStuff;
}  // namespace Common
