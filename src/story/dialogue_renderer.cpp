/*
 * Plays a named dialogue over the level and hands the level back when it ends. PlayDialogue passes
 * over dialogues already seen, looks the story up, activates the node and gives the story to
 * InitStory, which starts a copy. From then on update advances the copy and writes its text to the
 * label until it runs out, while Next lets a tap hurry it along. The game speed is saved in
 * onEnable and given back in update, so the node must be enabled before a story plays to its end.
 */
#include "story/dialogue_renderer.h"

#include <algorithm>

#include "core/common_log.h"
#include "core/common_time.h"
#include "level/common_modes.h"
#include "persistence/saves/campaign_progress.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"

namespace Story {
namespace {

// The text types on the story clock, which follows real time, so it keeps its pace while the game
// crawls.
constexpr float kDialogueTimeScale = 0.01f;

bool watchedBefore(std::string_view name) {
    const auto& watched = CampaignProgressSaver::FastData::currentData.dialoguesWatched;
    return watched && std::ranges::find(*watched, name) != watched->end();
}

}  // namespace

void DialogueRenderer::PlayDialogue(std::string_view story) {
    if (treatAllAsWatched) {
        platform::Log::info("Dialogue " + std::string(story) + " left out (--no-dialogues)");
        return;
    }
    if (watchedBefore(story)) {
        platform::Log::info("Dialogue " + std::string(story) + " was watched before");
        return;
    }
    const StoryLibrary& from = library ? *library : stories();
    const StoryContainer* dialogue = from.find(story);
    if (!dialogue) {
        Common::DebugLogError("No dialogue story named " + std::string(story));
        return;
    }
    node()->setActive(true);
    InitStory(*dialogue);
}

void DialogueRenderer::InitStory(const StoryContainer& dialogue) {
    state->storyName = dialogue.def.name;
    // A copy of its own: the library's story stays untouched for the next level.
    state->currentStory = dialogue;
    // With no screen given, no noise plays between frames and the story clock is not stopped for
    // it.
    state->currentStory->mStart(nullptr, true, replaceColors);
    platform::Log::info("Dialogue " + state->storyName + " started");
}

void DialogueRenderer::Next() {
    if (!state->currentStory) return;
    Frame* frame = state->currentStory->CurrentFrame();
    if (!frame) return;
    if (frame->allTextShown()) {
        state->currentStory->Next();
    } else {
        frame->ShowEverything();
    }
}

void DialogueRenderer::onEnable() {
    if (stopTimeTillDialogueEnd) {
        state->timeScaleBefore = platform::engine().time().timeScale();
        Common::SetTimeScale(kDialogueTimeScale);
    }
    Common::ToggleDangerousGUI(false);
}

void DialogueRenderer::update() {
    if (!state->currentStory) return;
    if (state->currentStory->Advance()) {
        if (platform::TextLabel* label = text.get())
            label->setText(state->currentStory->CurrentText());
        return;
    }
    CampaignProgressSaver::FastData::AddDialogueStoryWatched(state->storyName, true);
    platform::Log::info("Dialogue " + state->storyName + " watched");
    // Dropping the copy makes IsPlaying false and leaves later taps and updates with nothing to
    // do.
    state->currentStory.reset();
    node()->setActive(false);
    if (stopTimeTillDialogueEnd) Common::SetTimeScale(state->timeScaleBefore);
}

}  // namespace Story
