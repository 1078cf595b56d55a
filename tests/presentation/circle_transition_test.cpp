// The transition circle: no transition in the first scene, opening from the stored point,
// closing around the centre, and the start size for a target away from the centre.

#include "presentation/circle_transition.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../platform/ui_test_fixture.h"

namespace {

using namespace platform;

class Transition : public platform::testing::UiTest {
  protected:
    CircleSceneTransition* transition = nullptr;
    Image* cover = nullptr;
    Node* corner = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        CircleSceneTransitionParameters::point = {10000, 10000, 10000, 10000};
        CircleSceneTransitionParameters::amount = 0;
    }
    void make(float speedModifier = 1.1f) {
        build([&](Scene&, Node* r) {
            cover = ui::createStretched(r, "Cover")->node()->addBehaviour<Image>();
            transition = cover->node()->addBehaviour<CircleSceneTransition>();
            transition->thisImage = cover;
            transition->SpeedModifier = speedModifier;
            corner = ui::createRect(r, "Icon", {0, 0}, {40, 40}, {0, 0})->node();
        });
    }
    float materialAmount() const { return transition->thisMat->GetFloat("_Amount"); }
};

TEST_F(Transition, TheFirstSceneOfARunShowsNoTransition) {
    make();
    EXPECT_TRUE(transition->started);
    EXPECT_FALSE(cover->enabled());
    // The aspect correction is stored and given to the material anyway.
    EXPECT_NEAR(CircleSceneTransitionParameters::tiling.x, 720.0f / 1280, 1e-6f);
    EXPECT_EQ(transition->thisMat->GetVector("_Tiling"), CircleSceneTransitionParameters::tiling);
    EXPECT_TRUE(cover->hasOwnMaterial());  // a private copy of the material
}

TEST_F(Transition, ANewSceneStartsCoveredAndOpensFromTheStoredPoint) {
    CircleSceneTransitionParameters::point = {0.2f, -0.1f, 0, 0};
    make();
    EXPECT_TRUE(cover->enabled());
    EXPECT_EQ(materialAmount(), 1);
    EXPECT_EQ(transition->thisMat->GetVector("_Point"), glm::vec4(0.2f, -0.1f, 0, 0));
    frames(10);  // 0.2 s of game time before it opens
    EXPECT_EQ(transition->curAmount, 1);
    frames(3);
    EXPECT_LT(transition->curAmount, 1);
    frames(60);
    EXPECT_FALSE(cover->enabled());  // fully open: hidden
    EXPECT_LE(transition->curAmount, transition->OpenedAmount);
    EXPECT_EQ(CircleSceneTransitionParameters::amount, transition->curAmount);
}

TEST_F(Transition, ClosingAroundTheCentreTakesAboutPoint79Seconds) {
    make(1.1f);  // with the code factor 1.1: a speed of 1.21
    transition->SetOpenedAtCenter(true);
    EXPECT_TRUE(cover->enabled());
    EXPECT_EQ(CircleSceneTransitionParameters::point, glm::vec4(0));
    EXPECT_EQ(materialAmount(), transition->OpenedAmount);
    int frame = 0;
    while (!transition->disabled && frame < 200) {
        frames(1);
        ++frame;
    }
    EXPECT_NEAR(frame / 60.0f, 0.79f, 0.03f);
    EXPECT_EQ(materialAmount(), 1);  // the material never goes past covered
    EXPECT_GT(transition->curAmount, 1);
    const float stopped = transition->curAmount;
    frames(10);
    EXPECT_EQ(transition->curAmount, stopped);  // covered until the scene changes
}

TEST_F(Transition, ATargetAtTheCornerStartsWiderAndTheTriggerFollowsIt) {
    make();
    transition->ApplyTarget(corner);
    EXPECT_EQ(transition->targetType, CircleSceneTransition::TargetType::UiRect);
    EXPECT_NEAR(transition->curAmount, -1.85f * (std::sqrt(0.5f) + 1), 1e-3f);  // about -3.16
    EXPECT_NEAR(transition->CodeSpeedModifier, -transition->curAmount, 1e-6f);

    auto* trigger = corner->addBehaviour<CircleTransitionTrigger>();
    trigger->thisCircleTransit = transition;
    trigger->SelectThis();
    EXPECT_TRUE(cover->enabled());
    const float before = transition->curAmount;
    frames(1);
    EXPECT_GT(transition->curAmount, before);  // closing
    EXPECT_NEAR(CircleSceneTransitionParameters::point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(CircleSceneTransitionParameters::point.y, 0.5f, 1e-4f);
    EXPECT_EQ(transition->thisMat->GetVector("_Point"), CircleSceneTransitionParameters::point);
}

}  // namespace
