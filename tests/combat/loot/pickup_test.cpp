// Released pickups: pulled only inside the magnet range (strictly), never past the collector,
// collected inside touching range; cogs add money, repair kits heal a hurt shuttle only and
// never above its maximum; a pickup's life ends by shrinking through its last second.

#include <gtest/gtest.h>

#include "../../support/service_double.h"
#include "../entity_fixture.h"
#include "combat/loot/collectable.h"
#include "combat/shuttle_ref.h"
#include "core/common_state.h"
#include "core/services/shuttle_state.h"

namespace {

/// The shuttle as pickups see it: its collector at the origin.
struct CollectorDouble : ShuttleState {
    // Left null until the setup points it at the ship's node. The ranges below are what the test
    // positions are chosen around: pulled under 4, collected under 0.5.
    platform::Node* collector = nullptr;
    bool ghost = false;
    const platform::Node* CollectorNode() const override { return collector; }
    float CogMagnetDist() const override { return 4; }
    float CogCollectDist() const override { return 0.5f; }
    bool IsGhost() const override { return ghost; }
};

class PickupTest : public combat_testing::EntityTest {
  protected:
    CollectorDouble shuttle;
    // Held by pointer so that the double can be withdrawn in TearDown, before the ship and the
    // scene go.
    std::unique_ptr<InstalledService<ShuttleState>> installed;
    Entity* ship = nullptr;

    void SetUp() override {
        // One fixed step per drawn frame, so the tests can count movement in frames.
        engine.time().setFixedDeltaTime(kFrame);
        combat_testing::EntityTest::SetUp();
        engine.time().setTimeScale(1);
        ship = make(100, true);
        shuttle.collector = ship->node();
        Common::myShip = ship;
        installed = std::make_unique<InstalledService<ShuttleState>>(shuttle);
        // Money is shared state that the base fixture does not reset, so each test starts it from
        // zero.
        Common::SetMoney(0);
    }
    void TearDown() override {
        installed.reset();
        Common::myShip.reset();
        combat_testing::EntityTest::TearDown();
    }

    template <class T = Cog>
    T* released(glm::vec2 at, float lifeTime = 0) {
        platform::Node* n = engine.activeScene().createNode("Pickup");
        n->setPosition({at, 0});
        T* pickup = n->addBehaviour<T>();
        // A lifetime of 0 does not end the pickup: the repair kit below waits many frames with it.
        pickup->def.lifeTime = lifeTime;
        return pickup;
    }
};

TEST_F(PickupTest, TheMagnetRangeIsStrictAndThePullNeverOvershoots) {
    const platform::Ref<Cog> edge = released({4, 0});
    const platform::Ref<Cog> inside = released({0, 3.9f});
    // These values would carry the cog far past the collector in one step, so a position not below
    // 0 proves the stop.
    inside->def.maxMove = 100;
    inside->def.followSpeed = 1000;
    frames(1);
    EXPECT_EQ(edge->node()->position().x, 4) << "exactly at the edge is not pulled";
    // One huge step lands on the collector at most, and the next collects it.
    ASSERT_TRUE(inside);
    EXPECT_GE(inside->node()->position().y, 0);
    frames(1);
    EXPECT_FALSE(inside);
    EXPECT_EQ(Common::Money(), 1);
}

TEST_F(PickupTest, AFastPullMovesAMaxMoveStepAtATimeThenIsCollectedAndPaid) {
    const platform::Ref<Cog> cog = released({3, 0});
    cog->value = 25;
    cog->def.followSpeed = 100;
    frames(1);
    // One frame moves it 0.2, from 3 to 2.8, although a speed of 100 would cover more: the step
    // limit decides. At that rate about 13 steps bring it within collecting range, well inside the
    // 60 frames below.
    EXPECT_NEAR(cog->node()->position().x, 2.8f, 1e-4f);
    frames(60);
    EXPECT_FALSE(cog);
    EXPECT_EQ(Common::Money(), 25);
}

TEST_F(PickupTest, ARepairKitWaitsForAHurtShuttleAndHealsUpToTheMaximum) {
    const platform::Ref<RepairComplect> kit = released<RepairComplect>({1, 0});
    kit->healPercent = 20;
    frames(30);
    EXPECT_EQ(kit->node()->position().x, 1) << "not pulled at full health";
    // The kit restores 20 percent of 100, and 90 + 20 would be 110, so the result of 100 shows the
    // cap.
    ship->SetHealth(90);
    frames(30);
    EXPECT_FALSE(kit);
    EXPECT_EQ(ship->Health(), 100);
}

TEST_F(PickupTest, AGhostShuttleOnlyPullsThoseThatAllowIt) {
    shuttle.ghost = true;
    const platform::Ref<Cog> allowed = released({2, 0});
    // Both cogs are 2 away from the collector, so the flag is the only difference between them.
    const platform::Ref<Cog> refused = released({0, 2});
    refused->def.collectableInGhostMode = false;
    frames(1);
    EXPECT_LT(allowed->node()->position().x, 2);
    EXPECT_EQ(refused->node()->position().y, 2);
}

TEST_F(PickupTest, ALifeEndsByShrinkingThroughItsLastSecond) {
    // Placed far outside the magnet range, so only its age can remove it.
    const platform::Ref<Cog> cog = released({30, 0}, 20);
    frames(1);
    const double start = engine.time().time();
    // Stops just short of 19 seconds, at full size. The next 30 frames reach about 19.47, where
    // the scale is the time left, about 0.53, and 40 more pass the end at 20.
    frames(19 * 60 - 2);
    EXPECT_FLOAT_EQ(cog->node()->localScale().x, 1);
    frames(30);
    EXPECT_NEAR(cog->node()->localScale().x, 20 - (engine.time().time() - start), 0.03);
    EXPECT_LT(cog->node()->localScale().x, 1);
    frames(40);
    EXPECT_FALSE(cog);
}

}  // namespace
