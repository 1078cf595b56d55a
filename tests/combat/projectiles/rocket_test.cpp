#include "combat/projectiles/rocket.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "projectile_fixture.h"

namespace projectile_testing {
namespace {

using platform::Node;

float headingDegrees(glm::vec2 v) {
    return std::atan2(v.y, v.x) * 180 / std::numbers::pi_v<float>;
}

class RocketTest : public ProjectileTest {
  protected:
    Rocket* launch(float rotationRate = 3, float startRotation = -90) {
        auto* rocket = makeProjectile<Rocket>();
        rocket->rocketDef.rotationMultiplyer = rotationRate;
        rocket->rocketDef.startRotation = startRotation;
        rocket->def.Damage = damage(10);
        return fire<Rocket>({0, 0});
    }
};

TEST_F(RocketTest, TurnsTowardsItsTargetAtItsRateKeepingSpeedAndFacesItsFlight) {
    Entity* enemy = target({4, 1});
    Rocket* rocket = launch(6);
    rocket->rocketState->target = enemy->node();
    frames(1);
    const glm::vec2 v = rocket->state->rb->velocity();
    EXPECT_NEAR(glm::length(v), 10, 1e-3f);
    // One step of 1/60 s at 6 rad/s turns the heading 5.73 degrees to the right.
    EXPECT_NEAR(headingDegrees(v), 90 - 5.7296f, 0.01f);
    EXPECT_NEAR(rocket->node()->rotation(), headingDegrees(v) - 90, 0.01f);
    // Its body's up axis is its flight direction.
    EXPECT_NEAR(glm::dot(glm::vec2(rocket->node()->up()), v / 10.0f), 1, 1e-4f);

    frames(40);
    EXPECT_FLOAT_EQ(enemy->Health(), 90);
    EXPECT_EQ(pool->front(), rocket);
}

// Without a target it bends towards its up axis at a third of the rate; with startRotation 0
// the up axis stays a quarter turn left of the flight, so the turn is visible every step.
TEST_F(RocketTest, WhenItsTargetDiesItTurnsTowardsItsUpAxisAtAThirdOfTheRate) {
    Entity* enemy = target({0, 6});
    Rocket* rocket = launch(3, 0);
    rocket->rocketState->target = enemy->node();
    frames(1);
    const float aimed = headingDegrees(rocket->state->rb->velocity());
    EXPECT_NEAR(aimed, 90, 0.01f);  // already straight at it

    enemy->Kill(true);
    frames(1);  // the target is gone at the end of that frame
    const float before = headingDegrees(rocket->state->rb->velocity());
    frames(1);
    EXPECT_FALSE(rocket->rocketState->target);
    EXPECT_NEAR(headingDegrees(rocket->state->rb->velocity()) - before, 1 * 180 / 3.14159265f / 60,
                0.01f);
}

TEST_F(RocketTest, SearchesTheBestScoredCandidateInRangeAtMostEveryFifthOfASecond) {
    Entity* side = target({3, 1});
    Entity* ahead = target({0, 6});
    Common::AllEnemies.insert(Common::AllEnemies.begin(), platform::Ref<Entity>());  // gone
    Rocket* rocket = launch();
    rocket->rocketDef.SearchTargetSelf = true;
    rocket->rocketState->targets = &Common::AllEnemies;
    frames(1);
    EXPECT_EQ(rocket->rocketState->target.get(), ahead->node());

    ahead->Kill(true);
    const float searchedAt = rocket->rocketState->lastSearchTime;
    int framesWithout = 0;
    for (int i = 0; i < 30 && rocket->rocketState->target.get() != side->node(); ++i) {
        frames(1);
        if (!rocket->rocketState->target) ++framesWithout;
    }
    EXPECT_EQ(rocket->rocketState->target.get(), side->node());
    EXPECT_GE(rocket->rocketState->lastSearchTime - searchedAt, 0.2f - 1e-4f);
    EXPECT_GE(framesWithout, 10);
}

TEST_F(RocketTest, ACandidateStraightAheadWinsEvenOutOfRangeAndThenGivesNoTarget) {
    Entity* near = target({2, 2});
    target({0, 12});
    Rocket* rocket = launch();
    rocket->rocketState->targets = &Common::AllEnemies;
    rocket->FindTarget();
    EXPECT_FALSE(rocket->rocketState->target);

    combat::RemoveEntity(Common::AllEnemies, Common::AllEnemies.back().get());
    rocket->FindTarget();  // too soon after the last search
    EXPECT_FALSE(rocket->rocketState->target);
    rocket->rocketState->lastSearchTime = -999;
    rocket->FindTarget();
    EXPECT_EQ(rocket->rocketState->target.get(), near->node());

    Common::AllEnemies.clear();
    rocket->rocketState->lastSearchTime = -999;
    rocket->FindTarget();
    EXPECT_FALSE(rocket->rocketState->target);
}

}  // namespace
}  // namespace projectile_testing
