#pragma once
// The story model shared by the full-screen stories and the in-level dialogues: a story is a
// list of frames, a frame one picture with its lines (repliques) in both languages, each typed
// on letter by letter on the story clock and advanced by a tap or after its own duration.

#include <functional>
#include <string>
#include <vector>

#include "platform/fresh.h"

namespace Story {

enum class StoryTypes { Memory = 0, OracleTalk = 1, Dialogue = 2 };

/// What plays a story on screen: the noise between frames goes through it.
class StoryScreen {
  public:
    virtual ~StoryScreen() = default;
    /// Seconds of noise (and frozen story clock) between two frames.
    virtual float NoiseBetweenFrames() const = 0;
    /// The resting noise level the screen returns to after a frame change.
    virtual float StartNoise() const = 0;
    virtual void SetMatNoise(float value) = 0;
};

/// Authored: the picture and the lines of one frame.
struct FrameDef {
    /// Name of the picture's shape description; empty for a dialogue's frames.
    std::string mainSprite;
    /// Entry language + langCount x r is line r in that language; the story files fill it.
    std::vector<std::string> texts;
    /// Per line: seconds after which it moves on by itself; 0 waits for a tap.
    std::vector<float> textDurations{0};
    int langCount = 2;
    /// Per entry of texts: characters shown at once when the line starts.
    std::vector<int> startInd{0};
};

class Frame {
  public:
    FrameDef def;

    void Reset(int languageCount);
    /// The current line in the current language; past the lines of that language, the last
    /// line returned.
    const std::string& CurrentReplique();
    /// The typed part of the current line, then the rest in invisible markup so the lines do
    /// not move while it types.
    std::string AppearingText();
    bool allTextShown();
    /// Moves to the next line; false when the frame has none in the current language.
    bool Next();
    /// False when a timed line has run out and the frame has no further line.
    bool Tick(float curTime);
    /// Turns the help box's colour words into colour markup (replaceColors) and shows a
    /// leading coloured speaker name at once.
    void ApplyCustomTags(const std::function<std::string(std::string)>& replaceColors);
    /// Seconds from the frame's start to line index; -1 (and a warning) outside the lines.
    float GetRepliqueStartTime(int index) const;

    void ShowEverything() { state->showEverything = true; }
    int curReplIndex() const { return state->curReplIndex; }

  private:
    struct State {
        int langCount = 2;
        int curReplIndex = 0;
        std::string lastRep;
        bool showEverything = false;
        int len = 0;
        int curStartInd = 0;
        float lastNextTime = 0;
    };
    platform::Fresh<State> state;
};

/// Authored: the frames of a story and the scene that follows it.
struct StoryDef {
    std::string name;
    std::vector<Frame> frames;
    StoryTypes storyType = StoryTypes::Memory;
    std::string nextScene = "Main";
    int langCount = 2;
};

class StoryContainer {
  public:
    StoryDef def;

    /// Starts from the first frame; rend (may be null) shows the noise between frames.
    void mStart(StoryScreen* rend, bool ApplyCustomTags,
                const std::function<std::string(std::string)>& replaceColors = {});
    /// The next line or frame; false when the story is over.
    bool Next();
    /// One step of playback, each frame; false when the story is over.
    bool Advance();
    /// The current frame's typed text; empty past the last frame.
    std::string CurrentText();
    /// The frame shown, or null past the last one.
    Frame* CurrentFrame();
    int currentFrame() const { return state->currentFrame; }
    bool Over() const { return state->currentFrame >= static_cast<int>(def.frames.size()); }

  private:
    struct State {
        int currentFrame = 0;
        float NoiseStartTime = -999;
        StoryScreen* thisRend = nullptr;
    };
    platform::Fresh<State> state;
};

}  // namespace Story
