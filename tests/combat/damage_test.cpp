/*
 * Checks how an entity turns a five-entry damage vector into lost health, armor, stuns and money.
 * Each test makes an entity through the shared fixture, sets its resists, armor and health
 * directly, hits it and compares the result with numbers worked out by hand. An entry's index is
 * its damage type and a negative entry heals. The stun test also depends on the engine clock,
 * which it advances by counted frames of a sixtieth of a second. The last test covers the weighted
 * sum that rates a damage vector.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "combat/common_damage.h"
#include "combat/money_drop.h"
#include "entity_fixture.h"

namespace {

using combat_testing::EntityTest;
using Vec = std::array<float, 5>;

class DamageTest : public EntityTest {};

struct IntakeCase {
    std::string name;
    Vec resists;
    float armor;
    float absorptionPercent;
    float startHealth;
    Vec damage;
    float expectedHealth;
};

TEST_F(DamageTest, ResistsAndArmorReduceEachEntry) {
    // Armor is taken from each entry separately, and absorptionPercent caps the share of an entry
    // it may take. With armor 2 the hit {10, 0, 10, 0, 0} costs 8 + 8 = 16, leaving 84. With armor
    // 50 and a cap of 90 a hit of 10 loses 9, leaving 99. The last row fixes the order: 10 * 0.5 -
    // 1 = 4, while armor first would give 4.5.
    const std::vector<IntakeCase> cases = {
        {"zeros change nothing", {}, 5, 90, 100, {0, 0, 0, 0, 0}, 100},
        {"heal ignores resists and armor", {1, 1, 1, 1, 1}, 50, 90, 40, {-30, 0, 0, 0, 0}, 70},
        {"heal stops at the maximum", {}, 0, 90, 90, {0, -30, 0, 0, 0}, 100},
        {"armor takes a flat amount", {}, 2, 90, 100, {10, 0, 10, 0, 0}, 84},
        {"armor larger than the hit leaves a tenth", {}, 50, 90, 100, {10, 0, 0, 0, 0}, 99},
        {"no absorption cap means no armor", {}, 50, 0, 100, {10, 0, 0, 0, 0}, 90},
        {"a full resist makes the type harmless",
         {0, 0, 1, 0, 0},
         0,
         90,
         100,
         {0, 0, 40, 0, 0},
         100},
        {"a negative resist increases the damage",
         {-0.5f, 0, 0, 0, 0},
         0,
         90,
         100,
         {10, 0, 0, 0, 0},
         85},
        {"resist before armor", {0.5f, 0, 0, 0, 0}, 1, 90, 100, {10, 0, 0, 0, 0}, 96},
    };
    for (const IntakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* e = make();
        e->resists.assign(c.resists.begin(), c.resists.end());
        e->Armor = c.armor;
        e->maxDamageAbsorptionPercent = c.absorptionPercent;
        e->SetHealth(c.startHealth);
        e->GetDamage(c.damage);
        EXPECT_FLOAT_EQ(e->Health(), c.expectedHealth);
        EXPECT_FLOAT_EQ(e->Armor, c.armor);  // absorbing does not use armor up
        // No row has a physical entry, the fourth one, so a stun here would come from the wrong
        // type.
        EXPECT_FALSE(e->isStunned());
    }
}

TEST_F(DamageTest, LaserStripsArmorAndIsHalvedOnlyWhileArmorLasts) {
    Entity* e = make();
    e->Armor = 1;
    const Vec laser{0, 0, 0, 0, 10};
    e->GetDamage(laser);
    EXPECT_FLOAT_EQ(e->Armor, 0);         // loses min(9 / 5, 1)
    EXPECT_FLOAT_EQ(e->Health(), 95.5f);  // 10 - 1 absorbed, halved
    e->GetDamage(laser);
    EXPECT_FLOAT_EQ(e->Health(), 85.5f);

    // With a cap of 0 the armor absorbs nothing, yet the laser still strips it: min(10 / 5, 4) =
    // 2. Armor was present, so the 10 is halved and 5 health is lost.
    Entity* thick = make();
    thick->Armor = 4;
    thick->maxDamageAbsorptionPercent = 0;
    thick->GetDamage(laser);
    EXPECT_FLOAT_EQ(thick->Armor, 2);
    EXPECT_FLOAT_EQ(thick->Health(), 95);
}

TEST_F(DamageTest, PhysicalHitsStunForOneSecondAtMostOnceInThreeSeconds) {
    // The health is large enough that the 1500 or fewer hits of 1 in this test cannot kill the
    // entity.
    Entity* e = make(1e9f);
    const Vec physical{0, 0, 0, 1, 0};
    // A hit stuns only by chance, so this repeats it until one does, and gives up after 500 tries.
    auto hitUntilStunned = [&] {
        for (int i = 0; i < 500 && !e->isStunned(); ++i) e->GetDamage(physical);
        return e->isStunned();
    };
    frames(240);  // past the window of the initial -100
    ASSERT_TRUE(hitUntilStunned());
    const float start = e->lastStunTime;
    EXPECT_FLOAT_EQ(start, static_cast<float>(engine.time().time()));

    frames(59);  // 0.983 s
    EXPECT_TRUE(e->isStunned());
    frames(2);  // 1.017 s
    EXPECT_FALSE(e->isStunned());
    frames(110);  // 2.85 s: still inside the window, no new stun whatever the draws
    for (int i = 0; i < 500; ++i) e->GetDamage(physical);
    EXPECT_FLOAT_EQ(e->lastStunTime, start);
    // 59 + 2 + 110 + 10 = 181 frames since the stun, or 3.017 s.
    frames(10);  // past 3 s
    EXPECT_TRUE(hitUntilStunned());
    EXPECT_GT(e->lastStunTime, start + 3);
}

// Stands in for a dropped cog and adds up the money it is given, so a test reads the bonus from
// value.
class CountingDrop : public platform::Behaviour, public MoneyDrop {
  public:
    int value = 0;
    void AddMoney(int amount) override { value += amount; }
};

TEST_F(DamageTest, AKillingPlasmaHitRaisesTheFirstDropByAFifthOfTheKillMoney) {
    struct Case {
        int money;
        float hit;
        int expectedBonus;
    };
    // 7 * 0.2 + 0.5 truncates to 1; 10 gives 2; a hit that does not kill, or no kill money,
    // gives nothing.
    for (const Case c : {Case{7, 10, 1}, Case{10, 10, 2}, Case{10, 5, 0}, Case{0, 10, 0}}) {
        SCOPED_TRACE("money " + std::to_string(c.money) + ", hit " + std::to_string(c.hit));
        // Health 10 makes the hit of 10 exactly lethal, while the hit of 5 leaves the entity
        // alive.
        Entity* e = make(10);
        e->MoneyForKill = c.money;
        auto* first = e->node()->createChild("Cog")->addBehaviour<CountingDrop>();
        auto* second = e->node()->createChild("Cog")->addBehaviour<CountingDrop>();
        // The order matters: only the first entry is raised, so the second must stay at 0.
        e->placedLoot = {first->node(), second->node()};
        e->GetDamage(Vec{0, c.hit, 0, 0, 0});
        EXPECT_EQ(first->value, c.expectedBonus);
        EXPECT_EQ(second->value, 0);
    }
}

TEST_F(DamageTest, PlasmaOnADeadBodyRaisesNothing) {
    Entity* e = make(10);
    e->MoneyForKill = 10;
    auto* drop = e->node()->createChild("Cog")->addBehaviour<CountingDrop>();
    e->placedLoot = {drop->node()};
    e->GetDamage(Vec{0, 20, 0, 0, 0});
    e->GetDamage(Vec{0, 20, 0, 0, 0});  // the same frame: the body is still there
    // The first hit gave 10 * 0.2 + 0.5, cut to 2. A second bonus would make it 4.
    EXPECT_EQ(drop->value, 2);
}

TEST_F(DamageTest, PurifyRewritesTheVectorAndPureDamageSkipsResistsAndArmor) {
    Entity* e = make();
    e->resists = {0.5f, 0, 0, 0, 1};
    e->Armor = 1;
    Vec v{10, 0, -3, 4, 2};
    e->PurifyDamage(v);
    // Entry by entry: 10 * 0.5 - 1 = 4, the heal of -3 passes unchanged, 4 - 1 = 3, and the full
    // laser resist turns 2 into 0.
    EXPECT_EQ(v, (Vec{4, 0, -3, 3, 0}));
    EXPECT_FLOAT_EQ(e->Health(), 100);  // nothing applied

    // The 10 arrives whole and the laser's 4 is halved to 2, so 100 - 12 = 88. The armor loses 4 /
    // 5 = 0.8.
    e->GetPureDamage(Vec{10, 0, 0, 0, 4});  // laser still strips armor and is halved
    EXPECT_FLOAT_EQ(e->Health(), 88);
    EXPECT_FLOAT_EQ(e->Armor, 0.2f);
    e->GetPureDamage(Vec{0, -5, 0, 0, 0});
    EXPECT_FLOAT_EQ(e->Health(), 93);
}

TEST_F(DamageTest, VectorsOfTheWrongLengthAreHandledSafely) {
    Entity* e = make();
    e->resists = {0.5f};  // too short: the missing types resist nothing
    const std::vector<float> longHit{10, 10, 0, 0, 0, 99, 99};
    e->GetDamage(longHit);  // the entries past the five types are ignored
    // The first entry is halved by the only resist given and the second lands whole: 100 - 5 - 10
    // = 85.
    EXPECT_FLOAT_EQ(e->Health(), 85);
    std::vector<float> toPurify{10, 10, 7};
    e->PurifyDamage(toPurify);
    // The vector keeps its length of three; it is not padded to five.
    EXPECT_EQ(toPurify, (std::vector<float>{5, 10, 7}));
    e->GetPureDamage(std::vector<float>{1});
    EXPECT_FLOAT_EQ(e->Health(), 84);
}

// The cases pin the weights down: the first type counts 1, the third 6 / 3 = 2, and the second (13
// - 2) / 10 = 1.1. The last two are only checked together, as 6.45 - 4.1 = 2.35.
TEST(GetDPSTest, WeighsEachTypeInOrder) {
    EXPECT_FLOAT_EQ(Common::GetDPS(Vec{1, 1, 1, 1, 1}), 6.45f);
    EXPECT_FLOAT_EQ(Common::GetDPS(Vec{0, 0, 3, 0, 0}), 6);
    EXPECT_FLOAT_EQ(Common::GetDPS(Vec{2, 10, 0, 0, 0}), 13);
    EXPECT_FLOAT_EQ(Common::GetDPS(std::vector<float>{1}), 1);  // missing entries are 0
    EXPECT_FLOAT_EQ(Common::GetDPS({}), 0);
}

}  // namespace
