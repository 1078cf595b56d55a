/*
 * Drives a running level through switches between shuttle and cruiser mode and watches what
 * follows: the mode flag, the controls on show, the camera, the time scale and the sounds. A
 * switch sets flag, controls and camera at once, while the time scale ramps over one real second
 * towards 1 for the shuttle or 0.01 for the cruiser. The tests therefore check the first group
 * right after the call and the scale halfway and at the end. A ramp has to finish before the next
 * switch if that one is to start from a settled scale.
 */
#include <gtest/gtest.h>

#include <optional>

#include "level/common_modes.h"
#include "level_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"

namespace {

using bootstrap_testing::LevelTest;

class ModeSwitch : public LevelTest {};

TEST_F(ModeSwitch, TheLevelStartsInShuttleModeThreeFramesInAndRampsToFullSpeedOverASecond) {
    startLevel();
    // Two frames are one short of the switch, so time still stands at 0; the next frame brings
    // shuttle mode.
    frames(2);
    EXPECT_FALSE(Common::IsLittleMode);
    EXPECT_EQ(timeScale(), 0);
    frames(1);
    EXPECT_TRUE(Common::IsLittleMode);
    EXPECT_TRUE(shown(shuttleOnly));
    EXPECT_TRUE(hidden(cruiserOnly));
    EXPECT_TRUE(camera->followLittle);
    // Half of the one-second ramp from 0 to 1 should give about 0.5; the wide band leaves the
    // exact curve open.
    seconds(0.5);
    EXPECT_GT(timeScale(), 0.3f);
    EXPECT_LT(timeScale(), 0.7f);
    seconds(0.5);
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 1.0f / 60);
}

TEST_F(ModeSwitch, EndsInShuttleModeExactlyWhenAskedAndTogglesWithoutAValue) {
    struct Case {
        const char* name;
        bool startInShuttle;
        std::optional<bool> toShuttle;
        bool endsInShuttle;
    };
    const Case cases[] = {
        {"shuttle, to shuttle", true, true, true},
        {"shuttle, to cruiser", true, false, false},
        {"shuttle, toggle", true, std::nullopt, false},
        {"cruiser, to shuttle", false, true, true},
        {"cruiser, to cruiser", false, false, false},
        {"cruiser, toggle", false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startInShuttleMode();
        if (!c.startInShuttle) {
            stuff->ChangeMode(false);
            // A little longer than the ramp, so that the cruiser cases start from about 0.01 and
            // not from a scale still moving.
            seconds(1.1);
        }
        const float from = timeScale();
        // Every control shown: the switch must set each one, even when the mode stays.
        for (platform::Node* node : cruiserOnly) node->setActive(true);
        for (platform::Node* node : shuttleOnly) node->setActive(true);

        if (c.toShuttle) {
            stuff->ChangeMode(*c.toShuttle);
        } else {
            stuff->ChangeMode();
        }
        EXPECT_EQ(Common::IsLittleMode, c.endsInShuttle);
        EXPECT_EQ(shown(shuttleOnly), c.endsInShuttle);
        EXPECT_EQ(hidden(shuttleOnly), !c.endsInShuttle);
        EXPECT_EQ(shown(cruiserOnly), !c.endsInShuttle);
        EXPECT_EQ(hidden(cruiserOnly), c.endsInShuttle);
        EXPECT_EQ(camera->followLittle, c.endsInShuttle);

        // The fixed step follows the scale: at 0.01 it is 0.01 / 60, checked below.
        const float to = c.endsInShuttle ? 1.0f : 0.01f;
        if (from != to) {
            seconds(0.5);
            // The share of the way covered, whichever direction the ramp takes: from 1 to 0.01, a
            // scale of 0.505 gives -0.495 / -0.99 = 0.5. Equal ends would divide by zero, hence
            // the branch.
            const float done = (timeScale() - from) / (to - from);
            EXPECT_GT(done, 0.3f);
            EXPECT_LT(done, 0.7f);
            seconds(0.5);
        } else {
            seconds(1);
        }
        EXPECT_NEAR(timeScale(), to, 1e-6f);
        EXPECT_NEAR(engine.time().fixedDeltaTime(), to / 60, 1e-7f);
    }
}

TEST_F(ModeSwitch, TheCameraReturnsToWhereThePlayerLeftTheCruiserView) {
    startInShuttleMode();
    Common::ChangeMode(false, false);

    // Gliding to a point when the shuttle takes over: that point is remembered.
    camera->GoToPoint({3, 4});
    Common::ChangeMode(true, false);
    EXPECT_TRUE(camera->followLittle);
    EXPECT_EQ(Common::beforeFollowPosition, glm::vec2(3, 4));
    // Setting the forbidden point leaves the camera without a target, so the (3, 4) found after
    // the switch back can only come from the remembered position.
    camera->SetTargetPoint(camera->forbiddenPoint);
    Common::ChangeMode(false, false);
    EXPECT_FALSE(camera->followLittle);
    EXPECT_EQ(camera->TargetPoint(), glm::vec2(3, 4));

    // Standing still: the rig's own place is remembered, even when the mode stays shuttle.
    camera->SetTargetPoint(camera->forbiddenPoint);
    camera->node()->setPosition({-7, 2, -10});
    Common::ChangeMode(true, false);
    EXPECT_EQ(Common::beforeFollowPosition, glm::vec2(-7, 2));
    camera->node()->setPosition({5, 5, -10});
    // Already in shuttle mode, yet the remembered place moves from (-7, 2) to (5, 5).
    Common::ChangeMode(true, false);
    EXPECT_EQ(Common::beforeFollowPosition, glm::vec2(5, 5));
}

TEST_F(ModeSwitch, WithoutACameraTheModeAndTimeStillChange) {
    startInShuttleMode(/*withCamera=*/false);
    // A marker value: with no camera to read a position from, the switch must leave it alone.
    Common::beforeFollowPosition = {1, 2};
    stuff->ChangeMode();
    EXPECT_FALSE(Common::IsLittleMode);
    EXPECT_TRUE(shown(cruiserOnly));
    EXPECT_EQ(Common::beforeFollowPosition, glm::vec2(1, 2));
    seconds(1);
    EXPECT_NEAR(timeScale(), 0.01f, 1e-6f);
}

TEST_F(ModeSwitch, TheButtonsPlayTheRampSoundsAndTheLevelStartDoesNot) {
    // The shared sound player comes from an earlier scene and outlives it.
    platform::AudioSource* sfx = nullptr;
    scene([&](platform::Scene& s) {
        platform::Node* carrier = s.createNode(Common::SFXSourceName);
        carrier->addBehaviour<MultiSceneObject>();
        sfx = carrier->addBehaviour<platform::AudioSource>();
    });
    const auto up = std::make_shared<platform::AudioClip>();
    const auto down = std::make_shared<platform::AudioClip>();
    startLevel(true, [&](platform::Scene&) {
        stuff->speedUpTimeSound = up;
        stuff->slowDownTimeSound = down;
    });
    ASSERT_EQ(Common::SFXSource.get(), sfx);
    // Three frames until the mode is set, a second of ramp and one frame to spare, so the whole
    // opening ramp has passed without a sound.
    frames(3 + kFramesPerSecond + 1);
    EXPECT_TRUE(sfx->takeOneShots().empty());

    stuff->ChangeMode();
    // Taking the list also empties it, which is why the second switch again finds exactly one
    // sound.
    auto played = sfx->takeOneShots();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, down);
    seconds(1.1);
    stuff->ChangeMode();
    played = sfx->takeOneShots();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, up);
}

}  // namespace
