/*
 * Checks delayed calls and gradual changes of the time scale by stepping an engine frame by frame.
 * Delayed calls are tied to a behaviour and come in two forms, one counting frames and one
 * counting seconds on the game or the real clock. Ramps run on the always active behaviour, keep
 * their handle in Common::timeStop and change the scale in steps. Since handle and behaviours are
 * global, TearDown clears them for the next test.
 */
#include "core/common_time.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "core/services/pause_menu.h"
#include "core/services/service.h"
#include "level/common_stuff.h"

namespace {

// Carries no logic; it only gives delayed calls a behaviour to run on.
class Host : public platform::Behaviour {};

class CommonTimeTest : public platform::testing::EngineTest {
  protected:
    Host* host = nullptr;
    Host* always = nullptr;
    platform::Node* pauseMenu = nullptr;
    void SetUp() override {
        scene([this](platform::Scene& s) {
            host = s.createNode("Host")->addBehaviour<Host>();
            always = s.createNode("Always")->addBehaviour<Host>();
            pauseMenu = s.createNode("Pause");
            pauseMenu->setActive(false);
        });
        Common::alwaysActiveMono = always;
    }
    void TearDown() override {
        Common::alwaysActiveMono.reset();
        Common::commonStuff.reset();
        Common::timeStop = {};
    }
    float scale() { return engine.time().timeScale(); }
};

TEST_F(CommonTimeTest, NonPositiveDelaysRunAtOnceWithoutAHandle) {
    int ran = 0;
    // The type of the delay picks the overload: 0.0f means seconds and takes a clock flag, while
    // the plain 0 further down means frames.
    EXPECT_FALSE(Common::doSmthLater([&] { ++ran; }, 0.0f, host, false));
    EXPECT_EQ(ran, 1);
    Common::doSmthLater([&] { ++ran; }, 0, host);
    EXPECT_EQ(ran, 2);
}

TEST_F(CommonTimeTest, FrameDelaysRunOnTheNthFrame) {
    int ranOnFrame = -1;
    int frame = 0;
    Common::doSmthLater([&] { ranOnFrame = frame; }, 3, host);
    // frame is raised before the engine runs, so the callback reads the number of the frame it
    // runs in.
    for (frame = 1; frame <= 5; ++frame) engine.frame(kFrame);
    EXPECT_EQ(ranOnFrame, 3);
}

TEST_F(CommonTimeTest, TimeDelaysFollowTheirClockAndDieWithTheirBehaviour) {
    bool game = false, real = false, orphan = false;
    Common::doSmthLater([&] { game = true; }, 0.5f, host, false);
    Common::doSmthLater([&] { real = true; }, 0.5f, host, true);
    Common::doSmthLater([&] { orphan = true; }, 0.1f, always, false);
    // Turning the node off drops its pending call for good; turning it on again does not bring the
    // call back.
    always->node()->setActive(false);
    always->node()->setActive(true);
    engine.time().setTimeScale(0);
    // Forty frames are about 0.67 s of real time, enough for the real clock, while the game clock
    // stands still at scale 0.
    frames(40);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    engine.time().setTimeScale(1);
    frames(31);
    EXPECT_TRUE(game);
    EXPECT_FALSE(orphan);  // its behaviour was deactivated, so it never runs
}

TEST_F(CommonTimeTest, SetTimeScaleMovesThePhysicsStepExceptAtZero) {
    Common::SetTimeScale(0.5f);
    // The step shrinks with the scale, from 1/60 at full speed to 1/120 at half speed.
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 1.0f / 120.0f);
    Common::SetTimeScale(0);
    EXPECT_EQ(scale(), 0);
    // Scale 0 leaves the last step in place, as a step of zero would never advance the physics.
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 1.0f / 120.0f);
}

TEST_F(CommonTimeTest, ARampReachesItsTargetInEvenSteps) {
    Common::SetTimeScale(1);
    // Going from 1 to 0.2 in 4 steps takes 0.2 off each time: 0.8, 0.6, 0.4, 0.2.
    Common::LerpTime(0.5f, 4, 0.2f, false);
    EXPECT_NEAR(scale(), 0.8f, 1e-5);  // the first step is taken at once
    frames(60);
    EXPECT_NEAR(scale(), 0.2f, 1e-5);
    EXPECT_FALSE(Common::timeStop.isRunning());
}

TEST_F(CommonTimeTest, ARampWaitsWhileThePauseMenuIsOpen) {
    platform::Node* stuffNode = engine.activeScene().createNode("Stuff");
    stuffNode->setActive(false);  // keep its bootstrap from running
    auto* stuff = stuffNode->addBehaviour<CommonStuff>();
    stuff->pauseMenu = pauseMenu;
    // The ramp finds the pause menu through this service, so it has to be installed before
    // LerpTime is called.
    services::Service<PauseMenu>::install(*stuff, *stuff);
    pauseMenu->setActive(true);
    Common::SetTimeScale(1);
    Common::LerpTime(0.01f);
    frames(30);
    // An open menu holds back even the first step, which is otherwise taken at once.
    EXPECT_EQ(scale(), 1);
    pauseMenu->setActive(false);
    frames(60);
    EXPECT_EQ(scale(), 0.01f);  // exactly, not a rounding of it
}

TEST_F(CommonTimeTest, ANewRampCancelsTheOldOneMidway) {
    Common::SetTimeScale(1);
    Common::LerpTime(1.0f, 10, 0.0f, false);
    frames(12);  // a few steps down
    const float midway = scale();
    EXPECT_LT(midway, 1);
    EXPECT_GT(midway, 0);
    // The new ramp starts from the midway value. Had the old one kept running, it would still be
    // pulling the scale towards 0 during these 30 frames.
    Common::LerpTime(0.1f, 2, 1.0f, false);
    frames(30);
    EXPECT_NEAR(scale(), 1, 1e-5);
}

TEST_F(CommonTimeTest, RampSoundsPlayOnlyWhenCrossingHalfSpeed) {
    auto* sfx = engine.activeScene().createNode("SFX")->addBehaviour<platform::AudioSource>();
    Common::SFXSource = sfx;
    Common::speedUpTimeSound =
        std::make_shared<platform::AudioClip>(platform::AudioClip{"up", 44100, {}});
    Common::slowDownTimeSound =
        std::make_shared<platform::AudioClip>(platform::AudioClip{"down", 44100, {}});
    Common::SetTimeScale(1);
    Common::LerpTime(0.5f, 20, 0.01f, true);
    // The scale is set by hand before each call, since the sound depends on where a ramp starts as
    // well as where it ends: 1 to 0.01 plays "down", 0.01 to 1 plays "up".
    Common::SetTimeScale(0.3f);
    Common::LerpTime(0.5f, 20, 0.5f, true);  // neither above 0.9 nor below 0.2: silent
    Common::SetTimeScale(0.01f);
    Common::LerpTime(0.5f, 20, 1.0f, true);
    const auto shots = sfx->takeOneShots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].first->name, "down");
    EXPECT_EQ(shots[1].first->name, "up");
    Common::SFXSource.reset();
}

}  // namespace
