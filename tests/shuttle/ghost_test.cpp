// Ghost state, firing and death of the built shuttle: a ghost is not solid, not a target and
// never fires; a longer ghost period is never cut short; overlapping the cruiser keeps it a
// ghost; a death hides it and brings it back whole.

#include <gtest/gtest.h>

#include <algorithm>

#include "shuttle/collision_checker.h"
#include "shuttle_fixture.h"

namespace {

using shuttle_testing::ShuttleTest;

bool listed(const Entity* e) {
    return std::find(Common::AllPlayerEn.begin(), Common::AllPlayerEn.end(), e) !=
           Common::AllPlayerEn.end();
}

class Ghost : public ShuttleTest {};

TEST_F(Ghost, AShorterRequestKeepsTheLongerPeriodAndItsEnd) {
    build();
    ASSERT_TRUE(listed(ship));
    ship->SetGhostForTime(10);
    EXPECT_TRUE(ship->IsGhost());
    EXPECT_FALSE(listed(ship));
    EXPECT_FALSE(ship->def.solid->enabled());
    frames(60);
    ship->SetGhostForTime(5);
    frames(8 * 60);  // 9 s: past the 5 s asked for last
    EXPECT_TRUE(ship->IsGhost());
    frames(70);  // past 10 s
    EXPECT_FALSE(ship->IsGhost());
    EXPECT_TRUE(listed(ship));
    EXPECT_TRUE(ship->def.solid->enabled());
}

TEST_F(Ghost, OverlappingTheCruiserKeepsItAGhostUntilTheFirstStepAfter) {
    build();
    ship->SetGhostForTime(0.5f);
    CollisionChecker* overlap = ship->def.collisionChecker.get();
    ASSERT_NE(overlap, nullptr);
    overlap->colliding = true;
    frames(60);
    EXPECT_TRUE(ship->IsGhost());
    overlap->colliding = false;
    frames(1);
    EXPECT_FALSE(ship->IsGhost());
}

TEST_F(Ghost, FireFollowsTheControlsButNeverWhileGhost) {
    build();
    Gun* gun = ship->def.GunSockets.front()->getBehaviourInChildren<Gun>(true);
    ASSERT_NE(gun, nullptr);
    struct Case {
        const char* name;
        bool held, space, autoShoot, ghost, fires;
    };
    const Case cases[] = {
        {"nothing held", false, false, false, false, false},
        {"attack control held", true, false, false, false, true},
        {"Space held", false, true, false, false, true},
        {"always shooting", false, false, true, false, true},
        {"ghost with everything on", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->Shoot(c.held);
        ship->def.autoShootAlways = c.autoShoot;
        engine.input().key(platform::KeyCode::Space, c.space);
        ship->SetIsGhost(c.ghost);
        frames(1);
        EXPECT_EQ(gun->def.ShouldShoot, c.fires);
        engine.input().key(platform::KeyCode::Space, false);
    }
}

TEST_F(Ghost, KeysSteerWhenTheJoystickIsIdle) {
    build();
    using K = platform::KeyCode;
    const struct {
        K key;
        glm::vec2 direction;
    } cases[] = {{K::W, {0, 1}},  {K::Up, {0, 1}},    {K::S, {0, -1}}, {K::Down, {0, -1}},
                 {K::A, {-1, 0}}, {K::Left, {-1, 0}}, {K::D, {1, 0}},  {K::Right, {1, 0}}};
    for (const auto& c : cases) {
        engine.input().key(c.key, true);
        EXPECT_EQ(ship->SteerDirection(), c.direction) << static_cast<int>(c.key);
        engine.input().key(c.key, false);
    }
    EXPECT_EQ(ship->SteerDirection(), glm::vec2(0, 0));
}

TEST_F(Ghost, ADeathHidesTheShuttleAndRestoresItWholeASecondLater) {
    build();
    const glm::vec3 before = ship->node()->position();
    ship->GetDamage(500, damageTypes::LaserBullet);
    EXPECT_TRUE(ship->killed);
    EXPECT_TRUE(ship->IsGhost());
    EXPECT_LE(ship->node()->position().z, before.z - 1000);
    frames(50);
    EXPECT_TRUE(ship->killed);
    frames(15);
    // Without a core it stays where it went, whole again and a ghost for the death's time.
    EXPECT_FALSE(ship->killed);
    EXPECT_EQ(ship->Health(), ship->MaxHealth);
    EXPECT_TRUE(ship->IsGhost());
    EXPECT_NE(ship->node(), nullptr);
    frames(15 * 60);
    EXPECT_FALSE(ship->IsGhost());
}

}  // namespace
