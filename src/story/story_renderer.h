#pragma once
// The story scene's player: shows a story frame by frame with its typed lines, a burst of
// screen noise between frames and a fade to black at the end, after which the story's next
// scene loads. A story already watched can be skipped; one watched to its end is recorded.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_label.h"
#include "story/story_model.h"

namespace Story {

namespace StoryStuff {
/// The story the story scene plays next.
inline std::optional<StoryContainer> nextStory;
}  // namespace StoryStuff

class StoryRenderer : public platform::Cloneable<StoryRenderer>, public StoryScreen {
  public:
    std::string_view typeName() const override { return "StoryRenderer"; }

    // Authored.
    platform::Ref<platform::TextLabel> text;
    /// Shows the frame's picture; its own material carries "_Noise" and "_Brightness".
    platform::Ref<platform::Image> spriteReceiver;
    float ScreenNoiseBetweenFramesDuration = 0.5f;
    /// Brightness falls by this much per second at the end.
    float ScreenFadeDuration = 1;
    float startNoise = 0.1f;
    float noiseSoundMultiplier = 0.3f;
    /// Dimmed with the brightness.
    std::vector<platform::Ref<platform::Graphic>> allGraphics;
    platform::Ref<platform::TextLabel> loadingText;
    platform::Ref<platform::Node> SkipButton;
    platform::Ref<platform::AudioSource> noiseSound;
    /// The campaign level whose story this is (negated for the ending after it); none for a
    /// story played on its own.
    std::optional<int> selectedLevelId;

    float MatBrightness() const;
    void SetMatBrightness(float value);
    float MatNoise() const;
    void SetMatNoise(float value) override;
    float NoiseBetweenFrames() const override { return ScreenNoiseBetweenFramesDuration; }
    float StartNoise() const override { return startNoise; }

    /// The tap: completes the typing, or moves to the next line or frame.
    void Next();
    void Skip() { state->skip = true; }
    /// Records the selected level's story as watched in the campaign.
    void SaveWatch();
    bool IsPlaying() const { return state->currentStory.has_value(); }
    const StoryContainer* currentStory() const {
        return state->currentStory ? &*state->currentStory : nullptr;
    }
    bool GoneToOtherScene() const { return state->GoneToOtherScene; }

    void start() override;
    void update() override;

  private:
    void showFrame();
    void leave();

    struct State {
        std::optional<StoryContainer> currentStory;
        std::vector<glm::vec4> startColors;
        glm::vec4 textColor{1, 1, 1, 1};
        float lastNoiseVolume = 0.1f;
        bool prepared = false;
        bool skip = false;
        bool GoneToOtherScene = false;
        float lastDotTime = 0;
        std::string shownSprite;
        std::shared_ptr<platform::SceneLoad> load;
    };
    platform::Fresh<State> state;
};

}  // namespace Story
