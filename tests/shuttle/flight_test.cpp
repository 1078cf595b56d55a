// The flight step's rules: thrust along the nose, the stick only setting the heading, 3 %
// braking without input, a turn rate proportional to the error within its bounds, and the
// speed limit.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "../platform/engine_fixture.h"
#include "shuttle/my_ship.h"

namespace {

// Checks single flight steps against hand-worked results, then a long run against the speed limit.
// Each table row gives a starting heading and motion, a stick direction and a time step, with the
// state expected afterwards. FlightStep is called directly with the row's own dt, so no frame loop
// takes part in the result. The towards() helper turns a wanted heading into a stick direction for
// both tests.
struct FlightCase {
    const char* name;
    float heading;
    glm::vec2 velocity;
    float speed;
    glm::vec2 stick;
    float dt;
    float expectedHeading;
    glm::vec2 expectedVelocity;
    float expectedSpeed;
};

/// The stick direction that asks for a heading (degrees, counter-clockwise from up).
glm::vec2 towards(float degrees) {
    // Up is 0 degrees and angles grow to the left: 90 degrees gives about (-1, 0), and -90 gives
    // (1, 0).
    const float r = glm::radians(degrees);
    return {-std::sin(r), std::cos(r)};
}

class Flight : public platform::testing::EngineTest {};

// Turn rate is error times 4, held between 1.5 and 180: 10 degrees gives 40 x 0.1 s = 4, 0.1 gives
// 0.4, raised to 1.5 x 0.01 s = 0.015, and 150 gives 600, cut to 180 x 0.1 s = 18. From 170 to
// -170 the error is 20, so 8 degrees are turned. Thrust adds 6 x 0.1 s = 0.6 along the heading
// held before the turn.
TEST_F(Flight, OneStepFollowsTheRules) {
    // Defaults: acceleration 6, maximum speed 5, angular speed 180, gain 40 / 10, floor 1.5.
    const FlightCase cases[] = {
        {"no input brakes by 3 % and holds the heading",
         30,
         {2, 0},
         2,
         {0, 0},
         0.1f,
         30,
         {1.94f, 0},
         1.94f},
        {"thrust follows the nose, not a sideways stick",
         0,
         {0, 0},
         0,
         {1, 0},
         0.1f,
         -18,
         {0, 0.6f},
         0.6f},
        {"a 10 degree error turns at 40 degrees a second",
         0,
         {0, 0},
         0,
         towards(10),
         0.1f,
         4,
         {0, 0.6f},
         0.6f},
        {"a 0.1 degree error turns at the 1.5 floor",
         0,
         {0, 0},
         0,
         towards(0.1f),
         0.01f,
         0.015f,
         {0, 0.06f},
         0.06f},
        {"a large error turns at the hull's angular speed",
         0,
         {0, 0},
         0,
         towards(150),
         0.1f,
         18,
         {0, 0.6f},
         0.6f},
        {"the velocity is cut to the maximum speed", 0, {10, 0}, 9, {0, 0}, 0.1f, 0, {5, 0}, 5},
        {"turning wraps across 180 degrees",
         170,
         {0, 0},
         0,
         towards(-170),
         0.1f,
         178,
         {-0.6f * std::sin(glm::radians(170.0f)), 0.6f * std::cos(glm::radians(170.0f))},
         0.6f},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene and ship for each row keep one row's motion out of the next.
        engine.startScene("Test", {});
        platform::Node* node = engine.activeScene().createNode("MyShip");
        node->setRotation(c.heading);
        auto* ship = node->addBehaviour<MyShip>();
        ship->ship->velocity = c.velocity;
        ship->ship->speed = c.speed;
        ship->FlightStep(c.stick, c.dt);
        // The remainder lies within -180 to 180, so whole turns drop out: a rotation read as 342
        // matches an expected -18.
        const float turned = std::remainder(node->rotation() - c.expectedHeading, 360.0f);
        EXPECT_NEAR(turned, 0, 1e-3f) << node->rotation();
        EXPECT_NEAR(ship->ship->velocity.x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(ship->ship->velocity.y, c.expectedVelocity.y, 1e-4f);
        EXPECT_NEAR(ship->ship->speed, c.expectedSpeed, 1e-4f);
    }
}

TEST_F(Flight, HeldThrustNeverPassesTheMaximumSpeed) {
    engine.startScene("Test", {});
    auto* ship = engine.activeScene().createNode("MyShip")->addBehaviour<MyShip>();
    for (int i = 0; i < 200; ++i) {
        // The asked heading moves 7 degrees a step, or 420 a second, faster than the ship's 180,
        // so the nose keeps chasing it while thrust is held.
        ship->FlightStep(towards(static_cast<float>(i * 7)), 1.0f / 60);
        ASSERT_LE(glm::length(ship->ship->velocity), ship->def.maxSpeed + 1e-4f) << i;
    }
    // Shows that the limit was really reached; otherwise the check in the loop could pass on a
    // slow ship.
    EXPECT_FLOAT_EQ(ship->ship->speed, ship->def.maxSpeed);
}

}  // namespace
