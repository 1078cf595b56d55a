// Loot preparation and release: the greedy split of the kill money into cogs, drops hung
// inactive under the entity until its death, chance arrays that do not match their loot.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "../entity_fixture.h"
#include "combat/loot/collectable.h"
#include "combat/loot_templates.h"
#include "platform/log.h"

namespace {

// Takes the largest cog that still fits, again and again: 37 gives 25, then 5 twice from the 12
// left, then 1 twice. From 28 with no cog of 1, the last 3 are lost. A value of 0 must be skipped,
// since taking it would never lower the remainder.
TEST(SplitMoney, LargestCogsFirstAndASmallRemainderIsDropped) {
    struct Case {
        int money;
        std::vector<int> values;
        std::vector<int> drops;
    };
    const Case cases[] = {
        {37, {1, 5, 25}, {25, 5, 5, 1, 1}},
        {3, {5, 25}, {}},
        {28, {5, 25}, {25}},
        {25, {1, 5, 25}, {25}},
        {0, {1, 5}, {}},
        {7, {}, {}},
        {6, {0, 5}, {5}},
    };
    for (const Case& c : cases) {
        std::vector<int> drops;
        // The split returns positions in the list of values and not the values, so they are looked
        // up before comparing.
        for (std::size_t i : combat::SplitMoney(c.money, c.values)) drops.push_back(c.values[i]);
        EXPECT_EQ(drops, c.drops) << c.money;
    }
}

class LootTest : public combat_testing::EntityTest {
  protected:
    void SetUp() override {
        combat_testing::EntityTest::SetUp();
        // The cogs must be in place before an entity starts, because it prepares its money drops
        // from this shared list then.
        for (int value : {1, 5, 25}) Common::cogs.push_back(cog(value));
    }
    void TearDown() override {
        Common::cogs.clear();
        combat_testing::EntityTest::TearDown();
    }
    static std::shared_ptr<platform::Template> cog(int value) {
        auto root = std::make_unique<platform::Node>("Cog");
        root->addBehaviour<Cog>()->value = value;
        return std::make_shared<platform::Template>(std::move(root));
    }
    // A drop that no longer exists is shown as -1, so a lost one fails the comparison instead of
    // being read.
    static std::vector<int> values(const std::vector<platform::Ref<platform::Node>>& drops) {
        std::vector<int> out;
        for (const auto& d : drops) out.push_back(d ? d->getBehaviour<Cog>()->value : -1);
        return out;
    }
    Entity* withMoney(int money, bool player) {
        // Made unstarted, since the money must be set before the frame that splits it into drops.
        Entity* e = make(100, player, false);
        e->MoneyForKill = money;
        frames(1);
        return e;
    }
};

TEST_F(LootTest, AnEnemyHangsItsCogsInactiveUnderItUntilItDies) {
    Entity* e = withMoney(37, false);
    EXPECT_EQ(values(e->placedLoot), (std::vector<int>{25, 5, 5, 1, 1}));
    for (const auto& drop : e->placedLoot) {
        EXPECT_EQ(drop->parent(), e->node());
        EXPECT_FALSE(drop->activeSelf());
    }
    // The references and the spread are copied out because the entity is gone after the next
    // frame.
    const std::vector<platform::Ref<platform::Node>> drops = e->placedLoot;
    const float spread = e->lootSpread;
    e->Kill(false);
    frames(1);
    for (const auto& drop : drops) {
        ASSERT_TRUE(drop) << "a released drop outlives its entity";
        EXPECT_EQ(drop->parent(), nullptr);
        EXPECT_TRUE(drop->activeSelf());
        // The entity was never moved from the origin, so a drop's distance from there is its
        // scatter. The small addition allows for rounding.
        EXPECT_LE(glm::length(glm::vec2(drop->position())), spread + 1e-4f);
    }
}

TEST_F(LootTest, ThePlayersSideNeverDropsMoney) {
    EXPECT_TRUE(withMoney(37, true)->placedLoot.empty());
}

TEST_F(LootTest, LootForbiddenDestroysThePreparedDropsWithTheEntity) {
    Entity* e = withMoney(30, false);
    const std::vector<platform::Ref<platform::Node>> drops = e->placedLoot;
    // Set only after the drops have been prepared, so the ban acts at the release: the drops stay
    // attached and go with their entity.
    Common::LootForbidden = true;
    e->Kill(false);
    frames(1);
    for (const auto& drop : drops) EXPECT_FALSE(drop);
}

TEST_F(LootTest, ShuttleKillLootDropsOnlyForTheShuttlesKill) {
    for (bool byShuttle : {false, true}) {
        Entity* e = make(100, false, false);
        e->shuttleKillLoot = {cog(3)};
        // A chance of 100 makes the drop certain, so only the shuttle flag decides whether it
        // survives.
        e->shuttleKillLootChances = {100};
        frames(1);
        ASSERT_EQ(e->placedShuttleKillLoot.size(), 1u);
        const platform::Ref<platform::Node> drop = e->placedShuttleKillLoot.front();
        // Kill does not say who dealt the blow, so the flag that a hit would leave behind is set
        // by hand.
        Entity::wasShuttleLastDamager = byShuttle;
        e->Kill(false);
        frames(1);
        EXPECT_EQ(static_cast<bool>(drop), byShuttle);
    }
}

TEST_F(LootTest, ChancesOfTheWrongLengthAreReportedAndSkipped) {
    std::vector<std::string> logged;
    const int id = platform::Log::subscribe(
        [&](const platform::LogEntry& entry) { logged.push_back(entry.message); });
    Entity* e = make(100, false, false);
    e->specialLoot = {cog(1), cog(2)};
    // One chance for two items. The whole list is skipped, including the first item, which does
    // have a chance.
    e->specialLootChances = {100};
    frames(1);
    // The callback writes to a local list, so it is removed before that list goes out of scope.
    platform::Log::unsubscribe(id);
    EXPECT_TRUE(e->placedSpecialLoot.empty());
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("special loot chances set incorrectly: object name - Target"),
              std::string::npos);
}

TEST_F(LootTest, ChanceZeroDropsAboutOnceInAHundredAndAHundredAlways) {
    int rare = 0;
    int always = 0;
    for (int i = 0; i < 2000; ++i) {
        Entity* e = make(100, false, false);
        e->specialLoot = {cog(1), cog(2)};
        e->specialLootChances = {0, 100};
        // Called directly, and its drops are counted before any frame passes, so each round stands
        // for one roll.
        e->GenerateLoot();
        for (const auto& d : e->placedSpecialLoot)
            (d->getBehaviour<Cog>()->value == 1 ? rare : always)++;
        engine.destroy(e->node());
        frames(1);
    }
    EXPECT_EQ(always, 2000);
    // At one in a hundred, 2000 rounds give about 20 drops with a deviation near 4.5. The bounds
    // leave over three deviations on either side, so a chance failure is rare.
    EXPECT_GT(rare, 5);
    EXPECT_LT(rare, 45);
}

}  // namespace
