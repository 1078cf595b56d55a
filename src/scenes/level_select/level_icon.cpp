/*
 * Drives the icons of the campaign map, of which at most one is meant to be open. A tap flips the
 * icon's "Active" flag, closing the others first, and then ToggleStartButton reads that flag to
 * show or hide the start button, so the two calls must come in this order. The static icon list
 * and SelectedLevel are shared between icons, and startLevel takes its level from SelectedLevel.
 */
#include "scenes/level_select/level_icon.h"

#include <algorithm>
#include <string>

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "enemies/level_manager.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/ui/button.h"

namespace {

constexpr float kStartButtonDelay = 0.29f;
const std::string kActive = "Active";

// Holds a checked reference, since the icon or its button may be destroyed during the wait. The
// button lands at the icon's position plus the offset: an icon at -520, 40 with offset 0, -80 puts
// it at -520, -40, provided both have the same parent and anchors.
platform::Task showStartButton(platform::Ref<LevelIcon> icon) {
    co_await platform::wait::seconds(kStartButtonDelay);
    LevelIcon* self = icon.get();
    platform::RectTransform* button = self ? self->startButton.get() : nullptr;
    if (!button) co_return;
    if (auto* anim = button->node()->getBehaviour<platform::Animator>())
        anim->SetBool(kActive, true);
    if (auto* iconRect = self->node()->getBehaviour<platform::RectTransform>()) {
        button->setAnchoredPosition(iconRect->anchoredPosition() + self->startButtonOffset);
    }
}

}  // namespace

void LevelIcon::awake() {
    anim = node()->getBehaviour<platform::Animator>();
    allIcons.push_back(this);
}

void LevelIcon::onDestroy() {
    // Also drops references whose icon is already gone.
    std::erase_if(allIcons, [this](const platform::Ref<LevelIcon>& r) {
        return !r.get() || r.get() == this;
    });
}

void LevelIcon::SetActive(bool state) {
    if (auto* button = node()->getBehaviourInChildren<platform::Button>(true)) {
        button->setInteractable(state);
    }
}

void LevelIcon::ToggleBool(const std::string& name) {
    platform::Animator* own = anim.get();
    if (!own) return;
    // The flag is cleared on the whole list, this icon included, and set again at the end. Closing
    // an open icon skips this and leaves SelectedLevel as it was.
    if (!own->GetBool(name)) {
        for (const auto& ref : allIcons) {
            LevelIcon* icon = ref.get();
            if (!icon || !icon->anim.get()) continue;
            icon->anim.get()->SetBool(name, false);
            // A closed icon hides its start button too.
            if (icon != this && name == kActive) icon->ToggleStartButton();
        }
        if (name == kActive) SelectedLevel = this;
    }
    own->SetBool(name, !own->GetBool(name));
}

void LevelIcon::ToggleBoolThisOnly(const std::string& name) {
    if (platform::Animator* own = anim.get()) own->SetBool(name, !own->GetBool(name));
}

void LevelIcon::ToggleStartButton() {
    platform::Animator* own = anim.get();
    platform::RectTransform* button = startButton.get();
    if (!own || !button) return;
    auto* buttonAnim = button->node()->getBehaviour<platform::Animator>();
    if (!own->GetBool(kActive)) {
        // A pending task would otherwise set the flag on a button that has just been hidden.
        stopTask(reactivator);
        reactivator = {};
        if (buttonAnim) buttonAnim->SetBool(kActive, false);
        button->node()->setActive(false);
        return;
    }
    button->node()->setActive(true);
    if (buttonAnim) buttonAnim->SetBool(kActive, false);
    stopTask(reactivator);
    reactivator = startTask(showStartButton(this));
}

void LevelIcon::startLevel(float timeOffset) {
    LevelIcon* selected = SelectedLevel.get();
    // Without an icon opened beforehand there is no level to start.
    if (!selected) return;
    const Level& level = selected->thisLevel;
    LevelManager::chosenLevel = {.endless = false, .number = selected->campaignIndex};
    // An ending still waiting from a campaign left before its story played is not this
    // level's story.
    LevelManager::storyToPlay.clear();
    Common::endlessMode = false;
    // The battle scene starts from the record saved at the end of the level before (looked up
    // there by the level's previous ID).
    wasSelected = true;
    if (CircleSceneTransition* circle = thisCircleTransit.get()) {
        circle->node()->setActive(true);
        if (platform::Image* image = circle->thisImage.get()) image->setEnabled(true);
        circle->ApplyTarget(selected->node());
    }
    Common::DebugLog("Level " + std::to_string(level.ID) + " chosen on the map");
    // A level with a story opens with it; the story scene plays the chosen level's own and
    // then hands the level to the battle.
    const std::string scene = level.storyContainer.empty() ? "Main" : "Story";
    // The scene name is captured by value because the callback runs after this function has
    // returned.
    Common::doSmthLater([scene] { platform::engine().loadSceneAsync(scene); }, timeOffset, this);
}

void LevelIcon::lateUpdate() {
    if (!wasSelected) return;
    if (CircleSceneTransition* circle = thisCircleTransit.get()) {
        circle->FollowTarget(platform::engine().time().deltaTime() * TransitionSpeedMultiplayer);
    }
}
