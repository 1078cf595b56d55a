// Animation flags by name drive tweens of alpha, scale, grey tint and flash; triggers reset
// once played; drawing reads the result.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/ui/animator.h"

namespace platform::testing {
namespace {

// The panel is given a scale of 2 rather than 1, so an animator that wrote plain factors over the
// authored scale would be noticed.
class AnimatorTest : public EngineTest {
  protected:
    Animator* anim = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        scene([&](Scene& s) {
            node = s.createNode("Panel");
            node->setLocalScale({2, 2, 1});
            anim = node->addBehaviour<Animator>();
        });
    }
};

// A parameter exists only once it has been set. Until then even a flag with a default rule, such
// as Visible, changes nothing.
TEST_F(AnimatorTest, UntouchedFlagsLeaveTheAuthoredLook) {
    frames(3);
    EXPECT_EQ(visualStateOf(*node).alpha, 1);
    EXPECT_EQ(node->localScale(), glm::vec3(2, 2, 1));
    EXPECT_FALSE(anim->HasParameter("Visible"));
}

TEST_F(AnimatorTest, VisibleFadesInOverItsTimeAndOutAgain) {
    // The first value set applies at once: a fade of 0.25 s would still be near 0.93 after one
    // frame.
    anim->SetBool("Visible", false);
    frames(1);
    EXPECT_EQ(visualStateOf(*node).alpha, 0);
    anim->SetBool("Visible", true);
    frames(6);  // 0.1 of the 0.25 s
    // 0.1 / 0.25 = 0.4. One frame moves alpha by about 0.067, so the tolerance of 0.03 catches a
    // tween that is a frame early or late.
    EXPECT_NEAR(visualStateOf(*node).alpha, 0.4f, 0.03f);
    EXPECT_LT(node->localScale().x, 2);  // grows in from 0.9 as well
    frames(12);
    EXPECT_EQ(visualStateOf(*node).alpha, 1);
    EXPECT_NEAR(node->localScale().x, 2, 1e-5f);
    anim->SetBool("Visible", false);
    frames(20);
    EXPECT_EQ(visualStateOf(*node).alpha, 0);
    EXPECT_TRUE(anim->GetBool("Visible") == false);
}

TEST_F(AnimatorTest, FlagsCombineAndOwnRulesReplaceTheDefault) {
    anim->SetBool("Lock", true);
    anim->SetBool("Enabled", false);
    // Jumps to the end values, so no frames need to be stepped.
    anim->finishTweens();
    EXPECT_NEAR(visualStateOf(*node).tint, 0.45f, 1e-5f);
    EXPECT_NEAR(visualStateOf(*node).alpha, 0.35f, 1e-5f);
    anim->addRule({"Lock", TweenChannel::Tint, 1, 0.1f, 0});
    anim->finishTweens();
    // The own rule stands in for the default one: multiplying the two would give 0.045.
    EXPECT_NEAR(visualStateOf(*node).tint, 0.1f, 1e-5f);
    anim->setEnabled(false);
    EXPECT_EQ(visualStateOf(*node).tint, 1);  // a disabled animator changes nothing
}

TEST_F(AnimatorTest, TriggersTurnOffOncePlayedAndPlayRestartsWithAFlash) {
    anim->SetTrigger("Go");
    EXPECT_TRUE(anim->GetBool("Go"));
    frames(1);
    EXPECT_GT(visualStateOf(*node).flash, 0.1f);
    frames(5);
    // The flag stays on while its tween plays and is cleared by the animator, not by the caller.
    // The flash needs further frames to fade to 0.
    EXPECT_FALSE(anim->GetBool("Go"));  // played through: reset
    frames(10);
    EXPECT_EQ(visualStateOf(*node).flash, 0);
    anim->Play("Flash");
    frames(1);
    EXPECT_GT(visualStateOf(*node).flash, 0.5f);
    anim->SetInteger("Count", 3);
    EXPECT_EQ(anim->GetInteger("Count"), 3);
}

}  // namespace
}  // namespace platform::testing
