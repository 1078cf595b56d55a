/*
 * Lets the player pick a node of the grade tree, buy its next level with grade points, save and
 * leave for another scene. awake must run first, because it creates the levels the other methods
 * read. While the screen is open, the working levels are in state_->levels and the points in
 * Common; currentGrades is brought up to date only when saving. A purchase therefore changes
 * memory and the screen, and reaches the files only through SaveCurrentGrades.
 */
#include "scenes/grades/grade_menu.h"

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/common_text.h"
#include "persistence/saves/general_saver.h"
#include "persistence/saves/save_guard.h"
#include "platform/engine.h"
#include "platform/task.h"
#include "progression/apply/grade_file.h"
#include "scenes/grades/grades_text_keys.h"

namespace {
constexpr const char* kGeneralSave = "general.save";
}

void GradeMenu::awake() {
    // A tree assigned beforehand is kept. The deleter does nothing because the pointer does not
    // own the object gameTree() returns; the default one would try to delete it.
    if (!tree)
        tree = std::shared_ptr<const GradeTree::GradeTreeDef>(&GradeTree::gameTree(),
                                                              [](const auto*) {});
    state_->levels = std::make_unique<GradeTree::GradeTreeLevels>(*tree);
    currentGrades = GradeTree::LoadGrades("");
    state_->levels->LoadFrom(currentGrades.GradeLevels);
    // Read before the refresh below, so that the points shown and the looks of the nodes come from
    // the loaded save.
    GeneralSaver::LoadData(kGeneralSave, true, false);
    // No node is selected yet, so there is nothing to buy until RefreshUI decides otherwise.
    if (buyButton) buyButton->setInteractable(false);
    RefreshGradePoints();
}

// One index serves both the view and its definition, so nodes must follow the tree's order and
// must not be longer than it. An index without a view is ignored, which lets RefreshUI work for a
// node that has none.
void GradeMenu::refreshNode(std::size_t node) {
    if (node >= nodes.size()) return;
    const GradeTree::GradeNodeDef& def = tree->nodes[node];
    GradeNodeView& view = nodes[node];
    if (platform::TextLabel* level = view.levelText.get()) {
        std::string text =
            view.levelPrefixText + std::to_string(state_->levels->currentLevel(node));
        // A maxLevel of 0 gets no suffix. With a maximum of 5 and the option on, level 2 reads as
        // the prefix followed by "2/5".
        if (def.maxLevel != 0 && def.showMaxLevelInLevelText) {
            text += "/" + std::to_string(def.maxLevel);
        }
        level->setText(text);
    }
    if (platform::Image* image = view.colorChangeImage.get()) {
        using GradeTree::NodeLook;
        // The look depends on the points as well as on the levels, so a change in either calls for
        // a redraw.
        switch (state_->levels->Look(node, Common::GradePoints())) {
            case NodeLook::Bought:
                image->color = def.colors.boughtColor;
                break;
            case NodeLook::Affordable:
                image->color = def.colors.affordableColor;
                break;
            case NodeLook::NotAffordable:
                image->color = def.colors.notAffordableColor;
                break;
            case NodeLook::Locked:
                image->color = def.colors.lockedColor;
                break;
        }
    }
}

// Redraws the total and every node, but not the info panel; RefreshUI does that for one node.
void GradeMenu::RefreshGradePoints() {
    if (platform::TextLabel* points = gradePointsText.get()) {
        points->setText(texts::Text(scenes::grades::text::kPoints) +
                        Common::GetPriceText(Common::GradePoints(), 3, 3));
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) refreshNode(i);
}

void GradeMenu::RefreshUI(std::size_t node) {
    // A bad index leaves the previous selection and panel as they are.
    if (node >= tree->nodes.size()) return;
    state_->selected = static_cast<int>(node);
    const GradeTree::GradeNodeDef& def = tree->nodes[node];
    // The language number is limited to the last tag: with two tags, number 5 would use index 1.
    // languageTags must not be empty, since size() - 1 would then wrap round.
    const auto language = static_cast<std::size_t>(Common::GetLanguage());
    const GradeTree::GradeInfo info = GradeTree::TranslateInfo(
        def.gradeInfo, languageTags[std::min(language, languageTags.size() - 1)]);
    refreshNode(node);
    if (platform::TextLabel* label = nameText.get()) label->setText(info.name);
    if (platform::TextLabel* label = descriptionText.get()) label->setText(info.description);
    // Core nodes show "-" instead of a price, and likewise for the gain below.
    if (platform::TextLabel* label = priceText.get()) {
        label->setText(texts::Text(scenes::grades::text::kPrice) +
                       (def.isCore ? std::string("-")
                                   : Common::GetPriceText(state_->levels->GradePrice(node), 3, 3)));
    }
    if (platform::TextLabel* label = gradeGainText.get()) {
        label->setText(texts::Text(scenes::grades::text::kGain) +
                       (def.isCore ? std::string("-")
                                   : def.valueFunction.GetNextLevelGainPercent(
                                         state_->levels->currentLevel(node))));
    }
    if (platform::Button* buy = buyButton.get()) {
        buy->setInteractable(state_->levels->Available(node) &&
                             state_->levels->Affordable(node, Common::GradePoints()));
    }
}

void GradeMenu::BuySelectedGrade() {
    if (state_->selected < 0) return;
    const auto node = static_cast<std::size_t>(state_->selected);
    // BuyGrade works on this local copy, which goes back to Common only after a successful
    // purchase; a refusal leaves the stored points alone.
    std::int64_t points = Common::GradePoints();
    if (!state_->levels->BuyGrade(node, points)) {
        Common::DebugLog("The grade \"" + tree->nodes[node].id + "\" cannot be bought now");
        return;
    }
    Common::SetGradePoints(points);
    Common::DebugLog("Grade bought: " + tree->nodes[node].id + " level " +
                     std::to_string(state_->levels->currentLevel(node)) + ", grade points left " +
                     std::to_string(points));
    // Its children may have become available, and every node's affordability has changed.
    RefreshGradePoints();
    // The panel needs its own refresh: price, gain and the buy button now have to describe the
    // level after the one just bought.
    RefreshUI(node);
}

// Copies the working levels into currentGrades before writing, or the file would get the levels as
// loaded. The general save is attempted even when the grades file failed, and the notice appears
// only if both succeeded; otherwise it is cleared, so an older one does not linger.
void GradeMenu::SaveCurrentGrades() {
    state_->levels->CollectInto(currentGrades.GradeLevels);
    const bool grades = GradeTree::SaveGrades(currentGrades, "");
    // The screen does not hold the inventory: the loaded one is written back as it was.
    if (!GeneralSaver::currentData) GeneralSaver::currentData.emplace();
    // currentData is certain to hold a value here, because the line above creates one when nothing
    // was loaded.
    GeneralSaver::CollectData(*GeneralSaver::currentData, false);
    const bool general =
        saves::WriteOrTell(kGeneralSave, *GeneralSaver::currentData, saves::SaveKind::General);
    if (platform::TextLabel* notice = noticeText.get()) {
        notice->setText(grades && general ? texts::Text(scenes::grades::text::kSaved) : "");
    }
}

void GradeMenu::GoToScene(const std::string& sceneName) {
    // A change already waiting is stopped first, so after several presses only the last target is
    // loaded and its delay starts afresh.
    stopTask(state_->sceneChanger);
    state_->sceneChanger = startTask(sceneChange(sceneName));
}

// The name is taken by value so that the coroutine owns it across the wait; a reference could
// outlive the caller's string.
platform::Task GradeMenu::sceneChange(std::string sceneName) {
    co_await platform::wait::seconds(SceneTransitionTimeOffset);
    platform::engine().loadScene(sceneName);
}
