#pragma once
// One icon of the campaign map: tapping it opens it (closing the others) and shows its start
// button beside it; starting closes the transition circle around it and loads the level.

#include <glm/vec2.hpp>
#include <vector>

#include "enemies/level.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/task.h"
#include "platform/ui/animator.h"
#include "platform/ui/rect_transform.h"
#include "presentation/circle_transition.h"

class LevelIcon : public platform::Cloneable<LevelIcon> {
  public:
    std::string_view typeName() const override { return "LevelIcon"; }

    /// Every icon, in creation order.
    static inline std::vector<platform::Ref<LevelIcon>> allIcons;
    /// The icon opened last.
    static inline platform::Ref<LevelIcon> SelectedLevel;

    // Authored.
    Level thisLevel;
    /// The level's place in the campaign, as the battle scene counts them.
    int campaignIndex = 0;
    platform::Ref<platform::RectTransform> startButton;
    glm::vec2 startButtonOffset{0, -80};
    platform::Ref<CircleSceneTransition> thisCircleTransit;
    float TransitionSpeedMultiplayer = 2;

    // Run-time state.
    platform::Ref<platform::Animator> anim;
    platform::TaskHandle reactivator;
    bool wasSelected = false;

    /// Makes the icon's button interactable or not.
    void SetActive(bool state);
    void ToggleBool(const std::string& name);
    void ToggleBoolThisOnly(const std::string& name);
    void ToggleStartButton();
    /// Hands the level to the battle scene and loads it after timeOffset seconds.
    void startLevel(float timeOffset);

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;
};
