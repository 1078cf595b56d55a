#include "combat/turrets/heal_gun.h"

#include <algorithm>

#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "combat/shuttle_ref.h"
#include "turret_fixture.h"

namespace turret_testing {
namespace {

class HealGunTest : public TurretTest {
  protected:
    void TearDown() override {
        Common::AllBlocks.clear();
        Common::myShip.reset();
        TurretTest::TearDown();
    }

    /// A friendly block with a collider, listed among the cruiser's blocks.
    Block* block(glm::vec2 at, float health, float maxHealth) {
        auto* b = engine.activeScene().createNode("Block")->addBehaviour<Block>();
        b->Player = true;
        b->MaxHealth = maxHealth;
        b->_curHealth = maxHealth;
        b->node()->setPosition({at, 0});
        b->node()->addBehaviour<platform::BoxCollider2D>(glm::vec2(0.5f, 0.5f));
        b->SetHealth(health);
        Common::AllBlocks.push_back(b);
        return b;
    }

    HealGun* healer(float stored = 100) {
        // Owned by a block, with the turret a cell below its centre so that the block itself
        // lies within the turning limits.
        return turret<HealGun, Block>(
            [](HealGun& g) {
                g.node()->setLocalPosition({0, -1, 0});
                g.def.isLaser = true;
                g.def.damage = {0, 0, 0, 4, 0};
                g.def.shotPerSec = 10;
                g.def.energyPerShot = 1;
            },
            stored);
    }
};

TEST_F(HealGunTest, HealsTheNearestDamagedBlockButNeitherFullOnesNorItsOwnOwner) {
    Block* full = block({0, 2}, 50, 50);
    Block* hurt = block({0, 5}, 20, 50);
    HealGun* gun = healer();
    // Its owner is damaged, nearest and listed too, but never a candidate.
    owner->SetHealth(10);
    gun->def.forceSearchForTarget = true;
    ASSERT_NE(std::find(Common::AllBlocks.begin(), Common::AllBlocks.end(), owner),
              Common::AllBlocks.end());
    frames(30);
    EXPECT_EQ(gun->healState->enTarget.get(), hurt);
    EXPECT_FLOAT_EQ(full->Health(), 50);
    EXPECT_GT(hurt->Health(), 20);
    EXPECT_LT(energy->_energy, 100);  // each heal is paid for
    EXPECT_TRUE(gun->healState->touchingTarget);
    EXPECT_EQ(gun->Damage(), (std::vector<float>{0, 0, 0, -4, 0}));
}

TEST_F(HealGunTest, TheShuttleReceivesAQuarterOfTheHealing) {
    Entity* shuttle = enemy({0, 4}, 100, true);
    shuttle->SetHealth(50);
    Common::myShip = shuttle;
    HealGun* gun = healer();
    gun->FindTarget(gun->def.maxDistanceToTarget);
    ASSERT_EQ(gun->healState->enTarget.get(), shuttle);
    const float before = shuttle->Health();
    gun->healState->touchingTarget = true;
    gun->CreateShot();
    EXPECT_FLOAT_EQ(shuttle->Health(), before + 1);
    gun->healDef.canHealShuttle = false;
    gun->FindTarget(gun->def.maxDistanceToTarget);
    EXPECT_FALSE(gun->healState->enTarget);
}

TEST_F(HealGunTest, WithoutEnergyTheBeamStaysOffAndNothingHeals) {
    Block* hurt = block({0, 3}, 20, 50);
    HealGun* gun = healer(1);  // not more than one shot's worth: the test is strict
    frames(30);
    EXPECT_EQ(gun->healState->enTarget.get(), hurt);
    EXPECT_FALSE(gun->healState->touchingTarget);
    EXPECT_FLOAT_EQ(hurt->Health(), 20);
}

}  // namespace
}  // namespace turret_testing
