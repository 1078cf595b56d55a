/*
 * Plays the handed-over story as a scene of its own. start() takes the story, notes the graphics'
 * colours and settles the noise before the story itself starts. From then on update() goes through
 * three stages: it advances and repaints the story, darkens screen and sound once the story is
 * over or skipped, and after leave() just adds dots to the loading label. Taps reach the story
 * through Next().
 */
#include "story/story_renderer.h"

#include <algorithm>
#include <utility>

#include "core/common_log.h"
#include "persistence/saves/campaign_progress.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "story/story_clock.h"

namespace Story {
namespace {

constexpr const char* kCampaignFile = "campaign.save";
/// The opening stretch during which the clock stands still and nothing types.
constexpr float kOpeningFreeze = 1.01f;
constexpr float kLoadingDotEvery = 0.1f;
constexpr const char* kFallbackScene = "Main";

float realNow() {
    return static_cast<float>(platform::engine().time().realTime());
}

}  // namespace

// Without an image the answer is 0, which update() reads as fully dark, so the scene is left with
// no fade.
float StoryRenderer::MatBrightness() const {
    const platform::Image* image = spriteReceiver.get();
    return image ? image->effectFloat("_Brightness", 1) : 0;
}

// Scales the colours saved in start(), not the current ones, so repeated calls during the fade do
// not compound: a channel saved as 0.8 is 0.4 at brightness 0.5, however dark it was before. Alpha
// is scaled too.
void StoryRenderer::SetMatBrightness(float value) {
    for (std::size_t i = 0; i < allGraphics.size() && i < state->startColors.size(); ++i) {
        if (platform::Graphic* g = allGraphics[i].get()) g->color = state->startColors[i] * value;
    }
    if (platform::Image* image = spriteReceiver.get())
        image->material().SetFloat("_Brightness", value);
}

float StoryRenderer::MatNoise() const {
    const platform::Image* image = spriteReceiver.get();
    return image ? image->effectFloat("_Noise", 0) : 0;
}

void StoryRenderer::SetMatNoise(float value) {
    if (platform::Image* image = spriteReceiver.get()) image->material().SetFloat("_Noise", value);
    state->lastNoiseVolume = noiseSoundMultiplier * value;
    if (platform::AudioSource* sound = noiseSound.get()) sound->volume = state->lastNoiseVolume;
}

void StoryRenderer::start() {
    // The handover is taken once: a later story scene plays its own level's story, not this.
    if (StoryStuff::nextStory) state->currentStory = std::exchange(StoryStuff::nextStory, {});
    // An empty reference still gets an entry, since SetMatBrightness() pairs graphics and colours
    // by index.
    for (const auto& g : allGraphics) {
        const platform::Graphic* graphic = g.get();
        state->startColors.push_back(graphic ? graphic->color : glm::vec4(1));
    }
    if (const platform::TextLabel* label = text.get()) state->textColor = label->color;
    if (platform::Image* image = spriteReceiver.get()) {
        // Its own copy: the noise and brightness of this screen are nobody else's.
        platform::Material& own = image->material();
        if (own.values.HasFloat("_Noise")) startNoise = own.GetFloat("_Noise");
        own.SetFloat("_Noise", startNoise);
        own.SetFloat("_Brightness", 1);
    }
    if (platform::AudioSource* sound = noiseSound.get()) {
        sound->volume = noiseSoundMultiplier * startNoise;
        sound->Play();
    }
    if (!state->currentStory) {
        Common::DebugLogError("No story to play: the story scene moves on to " +
                              std::string(kFallbackScene));
        // With skip set and no story, update() goes straight to the fade and then to leave(),
        // which records nothing and picks the fallback scene.
        state->skip = true;
        return;
    }
    state->currentStory->mStart(this, false);
    if (!StoryStuff::wasStoryWatched && selectedLevelId) {
        StoryStuff::GetStoryWatched(*selectedLevelId);
    }
    if (platform::Node* skip = SkipButton.get()) {
        skip->setActive(StoryStuff::wasStoryWatched.value_or(false));
    }
    StoryStuff::StopTimeFor(kOpeningFreeze);
    platform::Log::info("Story " + state->currentStory->def.name + " started");
    showFrame();
}

// Needs a current story. The text is set at every call, the picture just when its name changes,
// which spares a library lookup per frame.
void StoryRenderer::showFrame() {
    StoryContainer& story = *state->currentStory;
    if (platform::TextLabel* label = text.get()) label->setText(story.CurrentText());
    const Frame* frame = story.CurrentFrame();
    platform::Image* image = spriteReceiver.get();
    if (!frame || !image || frame->def.mainSprite == state->shownSprite) return;
    state->shownSprite = frame->def.mainSprite;
    image->sprite = platform::SpriteLibrary::instance().get(state->shownSprite);
}

void StoryRenderer::update() {
    if (state->GoneToOtherScene) {
        const float now = realNow();
        if (now - state->lastDotTime > kLoadingDotEvery) {
            state->lastDotTime = now;
            if (platform::TextLabel* loading = loadingText.get()) {
                loading->setText(loading->text() + ".");
            }
        }
        return;
    }
    if (state->currentStory && state->currentStory->Advance() && !state->skip) {
        showFrame();
        return;
    }
    const float brightness = MatBrightness();
    if (brightness > 0) {
        state->prepared = true;
        const float dt = platform::engine().time().unscaledDeltaTime();
        // At a rate of 1 and a step of 0.02 s, full brightness takes about 50 updates to reach 0;
        // the volume instead loses a share of what is left, 0.03 becoming 0.0294 in the first.
        SetMatBrightness(std::max(0.0f, brightness - dt * ScreenFadeDuration));
        state->lastNoiseVolume = std::max(
            0.0f, state->lastNoiseVolume - state->lastNoiseVolume * ScreenFadeDuration * dt);
        if (platform::AudioSource* sound = noiseSound.get()) sound->volume = state->lastNoiseVolume;
        return;
    }
    leave();
}

// SaveWatch() and the scene name both need the story, so it is dropped near the end.
// GoneToOtherScene keeps update() from coming here again, and clearing wasStoryWatched makes the
// next story scene look the answer up for its own level.
void StoryRenderer::leave() {
    if (!state->skip) SaveWatch();
    std::string next = state->currentStory ? state->currentStory->def.nextScene : kFallbackScene;
    if (!platform::engine().hasScene(next)) {
        Common::DebugLogError("The story's next scene " + next + " does not exist; loading " +
                              kFallbackScene);
        next = kFallbackScene;
    }
    state->load = platform::engine().loadSceneAsync(next);
    if (platform::TextLabel* loading = loadingText.get()) loading->node()->setActive(true);
    state->GoneToOtherScene = true;
    state->lastDotTime = realNow();
    state->currentStory.reset();
    StoryStuff::wasStoryWatched.reset();
}

void StoryRenderer::Next() {
    if (!state->currentStory) return;
    Frame* frame = state->currentStory->CurrentFrame();
    if (!frame) return;
    if (frame->allTextShown()) {
        // The result can be ignored here: update() learns of the story's end from Advance().
        state->currentStory->Next();
    } else {
        frame->ShowEverything();
    }
}

// Reads the campaign file first, so the mark goes into the session that is current after loading
// and is written back to the same file; with no such session nothing is written.
void StoryRenderer::SaveWatch() {
    if (!selectedLevelId || !state->currentStory) return;
    CampaignProgressSaver::LoadCampaignSave(kCampaignFile);
    if (!CampaignProgressSaver::currentSession) return;
    CampaignProgressSaver::AddStoryAsWatched(*CampaignProgressSaver::currentSession,
                                             *selectedLevelId);
    CampaignProgressSaver::SaveCampaignData(*CampaignProgressSaver::currentSession, kCampaignFile);
    platform::Log::info("Story " + state->currentStory->def.name + " watched");
}

}  // namespace Story
