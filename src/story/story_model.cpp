/*
 * Steps a story through its frames and each frame through its lines, and works out how much of the
 * current line is typed. StoryContainer::mStart has to run first, since it resets the frames and
 * gives them the language count used to index their texts. After that Advance moves on lines whose
 * time has run out, Next moves on by hand, and CurrentText gives the text to show. Typing and line
 * durations follow the story clock, while the noise between frames is timed in game time.
 */
#include "story/story_model.h"

#include <algorithm>
#include <cmath>

#include "core/common_log.h"
#include "core/common_state.h"
#include "platform/engine.h"
#include "story/story_clock.h"

namespace Story {
namespace {

// Lines are UTF-8 and type on by characters, never by bytes, so a Cyrillic letter is never cut.
int characterCount(const std::string& text) {
    int count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: a Cyrillic letter
        // of two bytes, D0 AF, adds 1.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Gives the byte where the character of that index begins. For a two-byte letter followed by "a",
// index 1 gives byte 2; an index past the end gives the text's size.
std::size_t byteOffsetOf(const std::string& text, int characters) {
    std::size_t at = 0;
    for (int seen = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            if (seen == characters) return at;
            ++seen;
        }
    }
    return text.size();
}

float gameTime() {
    return static_cast<float>(platform::Engine::current().time().time());
}

}  // namespace

void Frame::Reset(int languageCount) {
    state->langCount = languageCount;
    state->curReplIndex = 0;
    state->lastNextTime = StoryStuff::time();
    state->showEverything = false;
}

const std::string& Frame::CurrentReplique() {
    // With two languages, language 1 on the third line (curReplIndex 2) reads text 1 + 2 * 2 = 5.
    // Past the last text, the line returned before is repeated.
    const std::size_t i = static_cast<std::size_t>(static_cast<int>(Common::GetLanguage()) +
                                                   state->langCount * state->curReplIndex);
    state->curStartInd = i < def.startInd.size() ? def.startInd[i] : 0;
    if (i >= def.texts.size()) return state->lastRep;
    state->lastRep = def.texts[i];
    return state->lastRep;
}

std::string Frame::AppearingText() {
    const std::string replique = CurrentReplique();
    const int length = characterCount(replique);
    if (state->showEverything) {
        state->len = length;
        return replique;
    }
    const float elapsed = StoryStuff::time() - state->lastNextTime;
    // At 20 characters a second, half a second into a line that starts at 6, 16 characters are
    // shown. The rest is still sent, in a fully transparent colour, so the label lays out the
    // whole line from the start and words do not jump as they appear.
    const int typed = state->curStartInd + static_cast<int>(elapsed * Common::storyCharPerSec);
    state->len = std::clamp(typed, 0, length);
    const std::size_t cut = byteOffsetOf(replique, state->len);
    return replique.substr(0, cut) + "<color=#00000000>" + replique.substr(cut) + "</color>";
}

bool Frame::allTextShown() {
    if (state->showEverything) return true;
    // Called for its side effect: it brings state->len up to the present moment before the
    // comparison.
    AppearingText();
    return state->len == characterCount(CurrentReplique());
}

// Restarts the typing for the next line. False means the frame has no more lines, and
// StoryContainer::Next then goes on to the next frame.
bool Frame::Next() {
    state->lastNextTime = StoryStuff::time();
    state->showEverything = false;
    ++state->curReplIndex;
    const std::size_t i = static_cast<std::size_t>(static_cast<int>(Common::GetLanguage()) +
                                                   state->langCount * state->curReplIndex);
    return i < def.texts.size();
}

bool Frame::Tick(float curTime) {
    const auto r = static_cast<std::size_t>(state->curReplIndex);
    if (r >= def.textDurations.size()) return true;
    const float duration = def.textDurations[r];
    // True means the frame goes on. A duration of 0, or a line with none listed, never runs out by
    // itself and waits for a tap.
    if (duration != 0 && curTime - state->lastNextTime > duration) return Next();
    return true;
}

void Frame::ApplyCustomTags(const std::function<std::string(std::string)>& replaceColors) {
    def.startInd.assign(def.texts.size(), 0);
    for (std::size_t i = 0; i < def.texts.size(); ++i) {
        // Colour words are replaced first, because the start position has to be measured on the
        // final text. Typing then starts behind the second '>': "<b><i>Hi" starts at 6, so the
        // opening tags are there whole from the first moment. A text with fewer than two '>'
        // starts at 0.
        if (replaceColors) def.texts[i] = replaceColors(def.texts[i]);
        const std::string& text = def.texts[i];
        const std::size_t first = text.find('>');
        const std::size_t second = first == std::string::npos ? first : text.find('>', first + 1);
        if (second != std::string::npos) {
            def.startInd[i] = characterCount(text.substr(0, second + 1));
        }
    }
}

float Frame::GetRepliqueStartTime(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= def.textDurations.size()) {
        Common::DebugLogWarning("Trying to get replique out of bounds");
        return -1;
    }
    float sum = 0;
    for (int r = 0; r < index; ++r) sum += def.textDurations[static_cast<std::size_t>(r)];
    return sum;
}

void StoryContainer::mStart(StoryScreen* rend, bool ApplyCustomTags,
                            const std::function<std::string(std::string)>& replaceColors) {
    state->currentFrame = 0;
    state->thisRend = rend;
    // A negative start time means that no noise is running; Advance tests for a value above 0.
    state->NoiseStartTime = -999;
    // Stops of an earlier story no longer count; the clock restarts near real time.
    StoryStuff::totalStopTime = platform::Engine::current().time().unscaledDeltaTime();
    StoryStuff::stopTimeLeft = 0;
    for (Frame& frame : def.frames) {
        frame.Reset(def.langCount);
        if (ApplyCustomTags) frame.ApplyCustomTags(replaceColors);
    }
}

bool StoryContainer::Next() {
    Frame* frame = CurrentFrame();
    if (!frame) return false;
    if (frame->Next()) return true;
    ++state->currentFrame;
    if (Over()) return false;
    // The frame takes its start time before the clock is stopped below, so its first line begins
    // to type once the noise is over.
    CurrentFrame()->Reset(def.langCount);
    if (StoryScreen* rend = state->thisRend) {
        StoryStuff::StopTimeFor(rend->NoiseBetweenFrames());
        rend->SetMatNoise(1);
        state->NoiseStartTime = gameTime();
    }
    return true;
}

bool StoryContainer::Advance() {
    if (StoryScreen* rend = state->thisRend) {
        if (state->NoiseStartTime > 0 &&
            gameTime() - state->NoiseStartTime > rend->NoiseBetweenFrames()) {
            // Marking the noise as ended makes this happen once per change of frame, after which
            // the screen returns to its starting noise.
            state->NoiseStartTime = -999;
            rend->SetMatNoise(rend->StartNoise());
        }
    }
    Frame* frame = CurrentFrame();
    if (!frame) return false;
    if (!frame->Tick(StoryStuff::time())) return Next();
    return true;
}

std::string StoryContainer::CurrentText() {
    Frame* frame = CurrentFrame();
    return frame ? frame->AppearingText() : std::string();
}

Frame* StoryContainer::CurrentFrame() {
    // Null before the first frame and after the last, which is how the callers notice that nothing
    // is playing.
    if (state->currentFrame < 0 || Over()) return nullptr;
    return &def.frames[static_cast<std::size_t>(state->currentFrame)];
}

}  // namespace Story
