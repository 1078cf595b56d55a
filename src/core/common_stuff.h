#pragma once
// The main scene's bootstrap behaviour: at creation it stops game time, registers the scene's
// authored references in Common and sets the level up. It also carries the scene-level
// commands bound to buttons.

#include <cstdint>
#include <string>
#include <vector>

#include "core/common_state.h"
#include "platform/behaviour.h"

class CommonStuff : public platform::Cloneable<CommonStuff> {
  public:
    std::string_view typeName() const override { return "CommonStuff"; }

    // Authored on the main scene.
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<platform::Node> gunsTarget;
    std::int64_t StartMoney = 0;
    glm::vec4 GoodCellColor{0, 1, 0, 1};
    glm::vec4 BadCellColor{1, 0, 0, 1};
    glm::vec2 gameZoneLeftDownCorner{0, 0};
    glm::vec2 gameZoneRightUpCorner{0, 0};
    /// Floating island template; must carry a 2D rigid body at its root.
    std::shared_ptr<const platform::Template> islandPrefab;
    platform::Ref<platform::TextLabel> moneyText;
    platform::Ref<platform::TextLabel> gradePointsText;
    platform::Ref<platform::Node> pauseMenu;
    std::vector<platform::Ref<platform::Node>> LittleModeHideGUI;
    std::vector<platform::Ref<platform::Node>> LittleModeGUI;
    std::vector<platform::Ref<platform::Node>> pauseHideGUI;
    platform::Ref<platform::Node> DeathScreen;
    /// Shown only in endless mode.
    platform::Ref<platform::Node> endlessModeImage;
    platform::Ref<platform::Node> ChangeModeButton;
    platform::Ref<platform::Node> PauseButton;
    std::shared_ptr<const platform::AudioClip> slowDownTimeSound;
    std::shared_ptr<const platform::AudioClip> speedUpTimeSound;
    std::shared_ptr<platform::AudioMixer> audioMixer;
    platform::Ref<platform::TextLabel> console;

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

    /// Money and grade points become 999999999 when the marker file exists in the data
    /// directory.
    void CheatMoney();
    void OpenUrl(const std::string& Url);
    void CloseApp();
    void SetTimeScale(float timeScale);
};
