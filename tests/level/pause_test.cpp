#include <gtest/gtest.h>

#include "level/common_modes.h"
#include "level_fixture.h"
#include "platform/engine.h"

namespace {

using bootstrap_testing::LevelTest;

class Pause : public LevelTest {};

TEST_F(Pause, HidesOnlyTheShownControlsStopsTimeAndRestoresBoth) {
    startInShuttleMode();
    Common::SetTimeScale(0.3f);

    stuff->TogglePause();
    EXPECT_TRUE(pauseMenu->activeSelf());
    EXPECT_TRUE(hidden(pauseHidden));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 0.3f / 60);  // left as it was
    const double gameTime = engine.time().time();
    seconds(1);
    EXPECT_EQ(engine.time().time(), gameTime);

    stuff->TogglePause();
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_TRUE(pauseHidden[0]->activeSelf());
    EXPECT_FALSE(pauseHidden[1]->activeSelf());  // hidden before the pause, so it stays hidden
    EXPECT_TRUE(pauseHidden[2]->activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 0.3f);
}

TEST_F(Pause, TimeRampsWaitWhileTheMenuIsOpen) {
    startInShuttleMode();

    // A ramp under way freezes with the pause and goes on from the scale before it.
    stuff->ChangeMode(false);
    seconds(0.5);
    const float midway = timeScale();
    ASSERT_GT(midway, 0.2f);
    ASSERT_LT(midway, 0.8f);
    stuff->TogglePause();
    seconds(2);
    EXPECT_EQ(timeScale(), 0);
    stuff->TogglePause();
    EXPECT_FLOAT_EQ(timeScale(), midway);
    seconds(1);
    EXPECT_NEAR(timeScale(), 0.01f, 1e-6f);

    // A ramp started while paused waits for the menu to close.
    stuff->TogglePause();
    stuff->ChangeMode(true);
    seconds(2);
    EXPECT_EQ(timeScale(), 0);
    stuff->TogglePause();
    seconds(1.1);
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

}  // namespace
