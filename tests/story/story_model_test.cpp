// Typing a story line by line on the story clock: the visible part grows by characters (not
// bytes), a tap finishes a line and the next tap moves on, timed lines move on by themselves,
// and nothing types during the noise between frames.

#include "story/story_model.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "core/common_state.h"
#include "story/story_clock.h"

namespace {

using Story::FrameDef;
using Story::StoryContainer;

// A story under test is built by storyOf, started with mStart, and then driven by running engine
// frames, which moves the clock the typing depends on. The text it returns always has the full
// line: the typed part as it is, and the rest wrapped in this fully transparent colour. Tests
// therefore compare the whole string, tag included. Time alone types characters, but moving on by
// itself, to a timed line or out of the noise, is seen by calling Advance.
constexpr const char* kHidden = "<color=#00000000>";

// Builds a story straight from frame definitions, without the JSON reader. Each text entry gets a
// start index of 0, so no part of a line is visible before typing begins.
StoryContainer storyOf(std::vector<FrameDef> frames) {
    StoryContainer story;
    for (FrameDef& def : frames) {
        Story::Frame frame;
        frame.def = std::move(def);
        // The count is read from the frame's own copy, since the move above has emptied the
        // source.
        frame.def.startInd.assign(frame.def.texts.size(), 0);
        story.def.frames.push_back(std::move(frame));
    }
    return story;
}

// Stands in for the screen with fixed noise settings and records each value set, so a test can
// check both the values and how many times they were set.
class ScreenDouble : public Story::StoryScreen {
  public:
    std::vector<float> noise;
    float NoiseBetweenFrames() const override { return 0.5f; }
    float StartNoise() const override { return 0.1f; }
    void SetMatNoise(float value) override { noise.push_back(value); }
};

class StoryTyping : public platform::testing::EngineTest {
  protected:
    void SetUp() override {
        // The expected counts below are worked out from this speed: 30 characters a second is one
        // character every two frames at 60 frames a second.
        Common::storyCharPerSec = 30;
        Common::_language = Language::Eng;
        frames(1);
    }
    // The language is a global that outlives the test, so it is put back for whichever test runs
    // next.
    void TearDown() override { Common::_language = Language::Rus; }
    // Turns seconds into frames at 60 a second. Adding a half rounds to the nearest frame, so a
    // product that falls just under a whole number, such as 1.9 × 60, still gives 114.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(StoryTyping, HalfASecondShowsFifteenCharactersAndKeepsTheRestInvisible) {
    struct Case {
        Language language;
        std::string typed;
        std::string rest;
    };
    // Russian letters are two bytes each: a cut by bytes would show seven and a half.
    const Case cases[] = {
        {Language::Eng, "Captain, they a", "re coming."},
        {Language::Rus, "Капитан, они ид", "ут."},
    };
    for (const Case& c : cases) {
        // Set before the start, so that the story picks the matching text of the pair: Russian
        // first, English second.
        Common::_language = c.language;
        StoryContainer story = storyOf({{"", {"Капитан, они идут.", "Captain, they are coming."}}});
        story.mStart(nullptr, false);
        seconds(0.5f);
        EXPECT_EQ(story.CurrentText(), c.typed + kHidden + c.rest + "</color>");
        EXPECT_FALSE(story.CurrentFrame()->allTextShown());
    }
}

TEST_F(StoryTyping, ATapFinishesTheLineAndTheNextTapMovesOn) {
    StoryContainer story = storyOf({{"", {"а", "a long first line", "б", "second"}}});
    story.mStart(nullptr, false);
    seconds(0.1f);
    Story::Frame& frame = *story.CurrentFrame();
    // After 0.1 s only about three characters are typed, so this call is what completes the line.
    frame.ShowEverything();
    EXPECT_EQ(story.CurrentText(), "a long first line");
    EXPECT_TRUE(frame.allTextShown());
    // The next line belongs to the same frame, so the reference taken above stays valid, and
    // typing starts again with everything hidden.
    EXPECT_TRUE(story.Next());
    EXPECT_EQ(frame.curReplIndex(), 1);
    EXPECT_EQ(story.CurrentText(), std::string(kHidden) + "second</color>");
    // The last line of the last frame: the story is over.
    EXPECT_FALSE(story.Next());
    EXPECT_TRUE(story.Over());
    EXPECT_EQ(story.CurrentText(), "");
}

TEST_F(StoryTyping, ATimedLineMovesOnByItselfAndAnUntimedOneWaits) {
    StoryContainer story = storyOf({{"", {"1", "one", "2", "two"}, {2, 0}}});
    story.mStart(nullptr, false);
    // The first line lasts 2 s: at 1.9 s it is still current, and at 2.1 s Advance moves on. The
    // second has duration 0, which means it waits for a tap, so ten more seconds change nothing.
    seconds(1.9f);
    ASSERT_TRUE(story.Advance());
    EXPECT_EQ(story.CurrentFrame()->curReplIndex(), 0);
    seconds(0.2f);
    ASSERT_TRUE(story.Advance());
    EXPECT_EQ(story.CurrentFrame()->curReplIndex(), 1);
    seconds(10);
    ASSERT_TRUE(story.Advance());
    EXPECT_EQ(story.CurrentFrame()->curReplIndex(), 1);
}

TEST_F(StoryTyping, TheNoiseBetweenFramesFreezesTheTypingAndThenSettles) {
    StoryContainer story = storyOf({{"a", {"1", "one"}}, {"b", {"2", "second frame"}}});
    ScreenDouble screen;
    story.mStart(&screen, false);
    ASSERT_TRUE(story.Next());
    EXPECT_EQ(story.currentFrame(), 1);
    EXPECT_EQ(screen.noise, std::vector<float>{1});
    // 25 frames are about 0.42 s, less than the 0.5 s of noise, so not one character may be typed
    // yet. The ten after that bring it to about 0.58 s, past the end, where the noise drops once
    // to the starting 0.1.
    for (int i = 0; i < 25; ++i) {
        frames(1);
        story.Advance();
    }
    EXPECT_EQ(story.CurrentText(), std::string(kHidden) + "second frame</color>");
    for (int i = 0; i < 10; ++i) {
        frames(1);
        story.Advance();
    }
    EXPECT_EQ(screen.noise, (std::vector<float>{1, 0.1f}));
    seconds(0.2f);
    // The typing has had about 0.28 s since the noise ended, some eight characters, enough to
    // cover the first six.
    EXPECT_EQ(story.CurrentText().substr(0, 6), "second");
}

TEST_F(StoryTyping, AColouredSpeakerNameShowsAtOnce) {
    StoryContainer story = storyOf({{"", {"<blue>ИИ:</blue> да", "<blue>AI:</blue> yes"}}});
    // The line must contain both tags, because replacing at a position that was not found throws.
    // The check below runs with no time passed, so the visible name comes from the start itself
    // and not from typing.
    story.mStart(nullptr, true, [](std::string line) {
        for (auto [from, to] :
             {std::pair{"<blue>", "<color=#66bfffff>"}, {"</blue>", "</color>"}}) {
            line.replace(line.find(from), std::string(from).size(), to);
        }
        return line;
    });
    EXPECT_EQ(story.CurrentText(),
              std::string("<color=#66bfffff>AI:</color>") + kHidden + " yes</color>");
}

TEST_F(StoryTyping, ALineIndexBeyondTheLanguagesTextsRepeatsTheLastLineShown) {
    // Two entries, one line: asking past them keeps the last line read.
    Story::Frame frame;
    frame.def.texts = {"один", "one"};
    frame.Reset(2);
    EXPECT_EQ(frame.CurrentReplique(), "one");
    // There is no second line, so Next returns false while the text stays on the first. A line
    // that never started reports -1 as its start time.
    EXPECT_FALSE(frame.Next());
    EXPECT_EQ(frame.CurrentReplique(), "one");
    EXPECT_FLOAT_EQ(frame.GetRepliqueStartTime(0), 0);
    EXPECT_FLOAT_EQ(frame.GetRepliqueStartTime(1), -1);
}

TEST_F(StoryTyping, TheClockStandsStillWhileStoppedAndRunsOnAfter) {
    const float before = Story::StoryStuff::time();
    Story::StoryStuff::StopTimeFor(1);
    seconds(0.9f);
    EXPECT_NEAR(Story::StoryStuff::time(), before, 1e-4f);
    // The stop has run out by now, at 1.1 s, but the clock resumes only at the read below. The
    // extra 0.1 s is therefore not counted: the end result is 0.5 s, where counting it would give
    // 0.6 and fail.
    seconds(0.2f);
    Story::StoryStuff::time();  // the read that ends the stop
    seconds(0.5f);
    EXPECT_NEAR(Story::StoryStuff::time() - before, 0.5f, 0.02f);
}

}  // namespace
