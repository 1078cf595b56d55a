#pragma once
// The campaign map's behaviour: the first icon is always playable, each completed level is
// marked and opens the icon after it; Escape or the back button returns to the menu through
// the closing circle.

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "enemies/level.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "presentation/circle_transition.h"

class LevelSelector : public platform::Cloneable<LevelSelector> {
  public:
    std::string_view typeName() const override { return "LevelSelector"; }

    // Authored.
    platform::Ref<platform::Node> levelsParent;
    glm::vec4 completedLevelColor{0.3f, 0.8f, 0.4f, 1};
    glm::vec4 availableLevelColor{1, 0.8f, 0.3f, 1};
    /// The colour of an icon not yet playable.
    glm::vec4 lockedLevelColor{0.4f, 0.4f, 0.5f, 1};
    float SceneTransitionTime = 1.15f;
    platform::Ref<CircleSceneTransition> CircleTransit;

    // Run-time state.
    std::vector<Level> levels;
    bool backToMenu = false;

    /// Reads the campaign progress and marks the icons.
    void Refresh();
    void GoToScene(const std::string& sceneName);
    void BackButton(bool setAtCenter);
    /// Deletes the campaign progress; only the first icon stays playable.
    void DestroySave();

    void awake() override;
    void lateUpdate() override;
};
