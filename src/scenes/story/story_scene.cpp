#include "scenes/story/story_scene.h"

#include <cmath>
#include <memory>
#include <utility>

#include "core/common_log.h"
#include "enemies/level_content.h"
#include "enemies/level_manager.h"
#include "help/multi_lang.h"
#include "help/two_language_ui.h"
#include "persistence/saves/settings_at_start.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_builder.h"
#include "scenes/story/story_text_keys.h"
#include "story/story_library.h"
#include "story/story_renderer.h"
#include "story/story_text_keys.h"
#include "telemetry/bug_logger.h"

namespace scenes {
namespace {

// From the centre of the screen, but for the skip button, which keeps to the top right corner.
constexpr glm::vec2 kPicture{0, 80};
constexpr glm::vec2 kPictureSize{1120, 504};
constexpr glm::vec2 kText{0, -260};
constexpr glm::vec2 kTextSize{1120, 150};
constexpr glm::vec2 kSkip{-90, -40};
constexpr glm::vec2 kLoadingSize{600, 60};
// From the lower right corner.
constexpr glm::vec2 kHint{-30, 24};
constexpr glm::vec2 kHintSize{400, 30};
constexpr int kTextSize_ = 24;
constexpr float kNoiseSeconds = 2;

struct StoryChoice {
    std::optional<Story::StoryContainer> story;
    std::optional<int> levelId;
};

// The story handed over by whoever loaded the scene (the campaign's ending by name, or one
// taken from the library), else the chosen level's own; the level's ID goes with it when the
// story is that level's (or the level's ending), so watching it is recorded. A story handed
// over plays once.
StoryChoice chooseStory() {
    StoryChoice choice;
    std::vector<std::string> errors;
    const std::vector<Level> levels = enemy_content::loadCampaign(
        platform::contentDirectory(), LevelManager::mobsNames.size(), errors);
    const int index = LevelManager::chosenLevel.number;
    const Level* level = !LevelManager::chosenLevel.endless && index >= 0 &&
                                 static_cast<std::size_t>(index) < levels.size()
                             ? &levels[static_cast<std::size_t>(index)]
                             : nullptr;
    if (std::string ending = std::exchange(LevelManager::storyToPlay, {}); !ending.empty()) {
        if (const Story::StoryContainer* named = Story::stories().find(ending)) {
            choice.story = *named;
        } else {
            Common::DebugLogError("No story named " + ending + " to play");
        }
    } else if (Story::StoryStuff::nextStory) {
        choice.story = Story::StoryStuff::nextStory;
    } else if (level && !level->storyContainer.empty()) {
        if (const Story::StoryContainer* own = Story::stories().find(level->storyContainer)) {
            choice.story = *own;
        }
    }
    if (choice.story && level && level->storyContainer == choice.story->def.name) {
        choice.levelId = level->ID;
    }
    // An ending is recorded beside the levels' own stories, under the negated ID of the level
    // it follows, so that a second viewing may be skipped too.
    for (const Level& each : levels) {
        if (choice.story && !choice.levelId && each.endingStory == choice.story->def.name) {
            choice.levelId = -each.ID;
        }
    }
    return choice;
}

// A soft hiss for the screen noise; its volume follows the noise.
std::shared_ptr<platform::AudioClip> noiseClip() {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = "story_noise";
    const auto count = static_cast<std::size_t>(clip->sampleRate * kNoiseSeconds);
    clip->samples.resize(count);
    std::uint32_t x = 0x9E3779B9u;
    float low = 0;
    for (float& s : clip->samples) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const float white = static_cast<float>(x) / 4294967295.0f * 2 - 1;
        low += 0.25f * (white - low);
        s = 0.5f * low;
    }
    return clip;
}

using texts::twoLanguageLabel;

void build(platform::Scene& scene) {
    scene.createNode("BugLogger")->addBehaviour<BugLogger>();
    // The player's language, before any text is laid out.
    saves::ApplyStoredSettings();
    const StoryChoice choice = chooseStory();
    Story::StoryStuff::nextStory = choice.story;

    platform::Canvas* screen = platform::ui::createCanvas(scene, "Canvas");
    // The picture and its text keep their shape on any screen, centred, the rest black.
    screen->expand = true;
    platform::Node* canvas = screen->node();
    auto* black =
        platform::ui::createStretched(canvas, "Black")->node()->addBehaviour<platform::Image>();
    black->color = {0, 0, 0, 1};
    black->raycastTarget = false;
    // The whole screen is the tap that moves the story on.
    platform::Node* tapNode = platform::ui::createStretched(canvas, "Tap")->node();
    auto* tapImage = tapNode->addBehaviour<platform::Image>();
    tapImage->color = {0, 0, 0, 0};
    auto* tap = tapNode->addBehaviour<platform::Button>();
    tap->targetGraphic = tapImage;
    platform::Image* picture =
        platform::ui::createImage(canvas, "Picture", kPicture, kPictureSize, {1, 1, 1, 1});
    picture->raycastTarget = false;
    platform::TextLabel* text =
        platform::ui::createLabel(canvas, "StoryText", "", kText, kTextSize, kTextSize_);
    text->raycastTarget = false;
    const MLString skipText = texts::Get(story::text::kSkip);
    platform::Button* skip =
        platform::ui::createButton(canvas, "SkipButton", skipText.Text(), kSkip, {150, 44}, {1, 1});
    if (platform::Node* caption = skip->node()->find("Text")) {
        auto* languages = caption->addBehaviour<MultiLangText>();
        languages->thisText = caption->getBehaviour<platform::TextLabel>();
        languages->textInLanguages = skipText.textInLangs;
    }
    platform::TextLabel* loading =
        twoLanguageLabel(canvas, "Loading", story::text::kLoading, {0, 0}, kLoadingSize, 28);
    if (auto* rect = loading->node()->getBehaviour<platform::RectTransform>()) {
        rect->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kLoadingSize);
    }
    loading->node()->setActive(false);

    // For a new player: the screen is the button.
    platform::TextLabel* hint =
        twoLanguageLabel(canvas, "TapHint", Story::text::kTapHint, {0, 0}, kHintSize, 18);
    hint->color = {0.6f, 0.65f, 0.75f, 1};
    hint->alignment = platform::TextAnchor::MiddleRight;
    if (auto* rect = hint->node()->getBehaviour<platform::RectTransform>()) {
        rect->set({1, 0}, {1, 0}, {1, 0}, kHint, kHintSize);
    }

    platform::Node* player = scene.createNode("StoryRenderer");
    auto* noise = player->createChild("Noise")->addBehaviour<platform::AudioSource>();
    noise->clip = noiseClip();
    noise->loop = true;

    auto* renderer = player->addBehaviour<Story::StoryRenderer>();
    renderer->text = text;
    renderer->spriteReceiver = picture;
    renderer->allGraphics = {picture, text, hint};
    renderer->loadingText = loading;
    renderer->SkipButton = skip->node();
    renderer->noiseSound = noise;
    renderer->selectedLevelId = choice.levelId;
    skip->onClick.AddListener([renderer] { renderer->Skip(); });
    tap->onClick.AddListener([renderer] { renderer->Next(); });
}

}  // namespace

void registerStoryScene(platform::Engine& engine) {
    engine.registerScene("Story", build);
}

}  // namespace scenes
