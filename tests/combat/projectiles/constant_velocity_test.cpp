/*
 * Checks that a node drifts by its velocity times the scaled time and keeps its depth.
 */
#include "combat/projectiles/constant_velocity.h"

#include "../../platform/engine_fixture.h"
#include "core/common_time.h"

namespace {

class ConstantVelocityTest : public platform::testing::EngineTest {};

TEST_F(ConstantVelocityTest, DriftsByItsVelocityInScaledTime) {
    ConstantVelocity* mover = nullptr;
    scene([&](platform::Scene& s) {
        platform::Node* n = s.createNode("Smoke");
        n->setPosition({1, 2, 3});
        mover = n->addBehaviour<ConstantVelocity>();
        mover->velocity = {6, -3};
    });
    engine.time().setTimeScale(0.5f);
    frames(20);
    const glm::vec3 p = mover->node()->position();
    // At half scale, 20 frames of 1/60 s count as 1/6 s: x gains 6/6 = 1 and y loses 3/6 = 0.5.
    EXPECT_NEAR(p.x, 1 + 6 * 0.5f * 20 * kFrame, 1e-4f);
    EXPECT_NEAR(p.y, 2 - 3 * 0.5f * 20 * kFrame, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 3);
}

}  // namespace
