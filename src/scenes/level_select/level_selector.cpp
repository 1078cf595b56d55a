/*
 * Turns the campaign save into the colours and active state of the map's icons, and leaves the map
 * by delayed scene loads. awake prepares the shared state and runs Refresh, which reloads the save
 * and rebuilds everything from it, so DestroySave can delete the file and simply call Refresh
 * again. Going back sets backToMenu, after which lateUpdate shrinks the circle frame by frame
 * while the delayed load waits out SceneTransitionTime.
 */
#include "scenes/level_select/level_selector.h"

#include <string>
#include <vector>

#include "core/common_state.h"
#include "core/common_time.h"
#include "core/multi_scene_object.h"
#include "enemies/level_manager.h"
#include "persistence/saves/campaign_progress.h"
#include "persistence/saves/settings_at_start.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/ui/graphic.h"
#include "scenes/level_select/level_icon.h"

namespace {

// Colours the first Image found under the icon's node; an icon without one keeps its look.
void paint(LevelIcon& icon, const glm::vec4& colour) {
    if (auto* image = icon.node()->getBehaviourInChildren<platform::Image>(true)) {
        image->color = colour;
    }
}

// What the map shows, for the log: the completed levels and the open ones after them.
void logMap(const std::vector<LevelIcon*>& icons, const std::vector<bool>& completed) {
    std::string done;
    std::string open;
    // With four icons and just the first two completed, the third is listed as open and the fourth
    // in neither list.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const std::string id = " " + std::to_string(icons[i]->thisLevel.ID);
        if (completed[i]) {
            done += id;
        } else if (i == 0 || completed[i - 1]) {
            open += id;
        }
    }
    platform::Log::info("Campaign map: completed" + (done.empty() ? " none" : done) + "; open" +
                        (open.empty() ? " none" : open));
}

}  // namespace

void LevelSelector::awake() {
    // Started on its own (not from the menu), the map still speaks the player's language.
    if (!Common::wasIntroPlayed) saves::ApplyStoredSettings();
    LevelIcon::allIcons.clear();
    Refresh();
    const MultiSceneObject* carrier = MultiSceneObject::FindObjectWithName(Common::SFXSourceName);
    // Without a carrier the shared pointer is set to null, so no source from an earlier scene
    // stays in it.
    Common::SFXSource = carrier ? carrier->node()->getBehaviour<platform::AudioSource>() : nullptr;
}

void LevelSelector::Refresh() {
    CampaignProgressSaver::LoadCampaignSave(CampaignProgressSaver::kFileName);
    levels.clear();
    std::vector<LevelIcon*> icons;
    if (platform::Node* parent = levelsParent.get()) parent->getBehavioursInChildren(icons, true);
    // The reset needs its own pass: the loop below also writes to icon i + 1, and a reset there
    // would undo that opening.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // A map refreshed after its progress was deleted starts from the locked look again.
        paint(*icons[i], i == 0 ? availableLevelColor : lockedLevelColor);
        icons[i]->SetActive(i == 0);
    }
    const auto& session = CampaignProgressSaver::currentSession;
    std::vector<bool> completed(icons.size(), false);
    // Without a session this loop does not run: levels stays empty and the first icon alone is
    // active.
    for (std::size_t i = 0; session && i < icons.size(); ++i) {
        levels.push_back(icons[i]->thisLevel);
        if (!CampaignProgressSaver::FindLevel(*session, icons[i]->thisLevel.ID)) continue;
        completed[i] = true;
        icons[i]->SetActive(true);
        paint(*icons[i], completedLevelColor);
        // If the next level is completed too, its own turn repaints it. With levels 0 and 1 done,
        // icon 1 goes from available to completed and icon 2 ends as available.
        if (i + 1 < icons.size()) {
            paint(*icons[i + 1], availableLevelColor);
            icons[i + 1]->SetActive(true);
        }
    }
    logMap(icons, completed);
}

void LevelSelector::lateUpdate() {
    platform::Engine& engine = platform::engine();
    if (engine.input().getKeyDown(platform::KeyCode::Escape)) BackButton(true);
    if (backToMenu) {
        if (CircleSceneTransition* circle = CircleTransit.get()) {
            // Scaled by frame time, so the closing speed does not depend on the frame rate.
            circle->ChangeSize(engine.time().deltaTime() * 3);
        }
    }
}

void LevelSelector::BackButton(bool setAtCenter) {
    if (setAtCenter) {
        backToMenu = true;
        if (CircleSceneTransition* circle = CircleTransit.get()) circle->SetOpenedAtCenter(false);
    }
    Common::doSmthLater([] { platform::engine().loadSceneAsync("Menu"); }, SceneTransitionTime,
                        this);
}

void LevelSelector::GoToScene(const std::string& sceneName) {
    Common::endlessMode = false;
    LevelManager::chosenLevel.endless = false;
    // The name is captured by value because the caller's string may be gone when the delayed load
    // runs.
    Common::doSmthLater([sceneName] { platform::engine().loadSceneAsync(sceneName); },
                        SceneTransitionTime, this);
}

void LevelSelector::DestroySave() {
    CampaignProgressSaver::DestroyCampaignSave(CampaignProgressSaver::kFileName);
    Refresh();
}
