#pragma once
// The grade tree screen's logic: the nodes with their levels, the shared info panel of the
// node picked last, buying with grade points, keeping the bought grades in the grades file and
// the points in the general save, and leaving for another scene.

#include <memory>
#include <string>
#include <vector>

#include "persistence/stored/grade_levels.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/task.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_label.h"
#include "progression/grade_tree.h"

/// One node on the screen: the button that picks it, the bar that shows its state and its
/// labels.
struct GradeNodeView {
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Image> colorChangeImage;
    platform::Ref<platform::TextLabel> nameText;
    platform::Ref<platform::TextLabel> levelText;
    /// The text levelText holds when the screen is built.
    std::string levelPrefixText;
};

class GradeMenu : public platform::Cloneable<GradeMenu> {
  public:
    std::string_view typeName() const override { return "GradeMenu"; }

    /// The tree sold here; its nodes and views line up.
    std::shared_ptr<const GradeTree::GradeTreeDef> tree;
    std::vector<GradeNodeView> nodes;
    platform::Ref<platform::TextLabel> nameText, descriptionText, priceText, gradeGainText,
        gradePointsText, noticeText;
    platform::Ref<platform::Button> buyButton;
    /// "ru", "en", by the language's number.
    std::vector<std::string> languageTags{"ru", "en"};
    float SceneTransitionTimeOffset = 1.15f;
    /// Where the back button leads: the scene that opened the tree.
    static inline std::string returnScene = "Menu";

    GradeTree::GradesData currentGrades;

    /// Loads the grades file and the general save (its grade points, not its inventory).
    void awake() override;

    /// The node whose details the panel shows; none at first.
    int selectedNode() const { return state_->selected; }
    const GradeTree::GradeTreeLevels& levels() const { return *state_->levels; }

    /// Shows the node in the panel and makes it the one the buy button buys.
    void RefreshUI(std::size_t node);
    /// Buys the next level of the selected node when it is available and affordable.
    void BuySelectedGrade();
    /// Writes the grades file, then the general save with the points left.
    void SaveCurrentGrades();
    /// Loads the scene after SceneTransitionTimeOffset seconds.
    void GoToScene(const std::string& sceneName);
    void RefreshGradePoints();

  private:
    void refreshNode(std::size_t node);
    platform::Task sceneChange(std::string sceneName);

    /// What the open screen holds; a template copy starts it anew.
    struct State {
        std::unique_ptr<GradeTree::GradeTreeLevels> levels;
        int selected = -1;
        platform::TaskHandle sceneChanger;
    };
    platform::Fresh<State> state_;
};
