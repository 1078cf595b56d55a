// Item drops: the rarity drawn from the chance weights, the loot table's drop chance, and a
// released pickup that becomes a mutated instance and joins the inventory when collected.

#include "../../combat/entity_fixture.h"
#include "../../support/service_double.h"
#include "combat/loot_templates.h"
#include "combat/shuttle_ref.h"
#include "core/services/shuttle_state.h"
#include "item_fixture.h"
#include "platform/log.h"
#include "platform/node.h"
#include "shuttle/items/collectable_item.h"
#include "shuttle/items/item_notices.h"
#include "shuttle/items/loot.h"

namespace {

using namespace Items;

// Follows an item drop from the random draw to the player's inventory. The rarity and drop-chance
// tests check the numbers alone, while the later tests kill an enemy that holds a loot entry and
// let frames run. The drop is placed while the enemy lives, released by its death, prepared in its
// creation step and then pulled to the collector. Collecting it changes Stuff's inventory and the
// general data and raises a notice, which the doubles and the fixture's fields make visible.
TEST(ItemRarity, TheFirstRunningTotalAboveTheDrawNamesTheRarity) {
    const std::vector<float> standard{15, 45, 25, 10, 5};
    // The running totals are 15, 60, 85, 95 and 100, and each rarity is tried at its first and
    // last draw: 14 is below 15, while 15 is not and falls to the next.
    const struct {
        int draw;
        RarityTypes rarity;
    } cases[] = {{0, RarityTypes::Damaged},    {14, RarityTypes::Damaged},
                 {15, RarityTypes::Common},    {59, RarityTypes::Common},
                 {60, RarityTypes::Rare},      {84, RarityTypes::Rare},
                 {85, RarityTypes::Epic},      {94, RarityTypes::Epic},
                 {95, RarityTypes::Legendary}, {99, RarityTypes::Legendary}};
    for (const auto& c : cases) {
        EXPECT_EQ(CollectableItem::DrawRarity(standard, c.draw), c.rarity) << c.draw;
    }
    // Weights are scaled to a hundred: one weight alone always wins, four equal share it.
    int counts[5] = {};
    // Every draw from 0 to 99 occurs once, so the counts are exact and not a matter of chance.
    for (int draw = 0; draw < 100; ++draw) {
        // The zero weights leave the running total at 0, which is not above even a draw of 0, so
        // they cannot win.
        EXPECT_EQ(CollectableItem::DrawRarity({0, 0, 0, 0, 5}, draw), RarityTypes::Legendary);
        ++counts[static_cast<int>(*CollectableItem::DrawRarity({1, 1, 1, 1, 0}, draw))];
    }
    EXPECT_EQ(std::vector<int>(counts, counts + 5), (std::vector<int>{25, 25, 25, 25, 0}));
    // With no weight at all there is nothing to scale, and the result is empty instead of a
    // default rarity.
    EXPECT_FALSE(CollectableItem::DrawRarity({0, 0, 0, 0, 0}, 10));
}

// Stands in for the shuttle's state. A drop one unit away lies within the magnet distance of 4 but
// outside the collecting distance of 0.5, so it has to travel before it is picked up.
struct CollectorDouble : ShuttleState {
    platform::Node* collector = nullptr;
    const platform::Node* CollectorNode() const override { return collector; }
    float CogMagnetDist() const override { return 4; }
    float CogCollectDist() const override { return 0.5f; }
};

// Keeps the key of each collected item, so a test can see both that a notice came and how often.
struct NoticeDouble : ItemNotices {
    std::vector<std::string> shown;
    void ItemCollected(const Item& item) override { shown.push_back(item.key); }
};

class ItemDrops : public combat_testing::EntityTest {
  protected:
    // The two doubles are handed to the installed services and must outlive them; TearDown removes
    // the services while both still exist.
    CollectorDouble shuttle;
    NoticeDouble notices;
    std::unique_ptr<InstalledService<ShuttleState>> shuttleService;
    std::unique_ptr<InstalledService<ItemNotices>> noticeService;
    GeneralSaver::GeneralData general;
    std::shared_ptr<GunDetail> gun = item_testing::gunTemplate();
    std::vector<std::string> errors;
    int subscription = 0;

    void SetUp() override {
        engine.time().setFixedDeltaTime(kFrame);
        combat_testing::EntityTest::SetUp();
        engine.time().setTimeScale(1);
        platform::Log::setStderrEnabled(false);
        subscription = platform::Log::subscribe([this](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Error) errors.push_back(e.message);
        });
        Stuff::Reset();
        gun->dropSprite = "dot";
        Stuff::SetAllItems({gun});
        Stuff::generalData = &general;
        Stuff::collectableItemPrefab = pickupTemplate();
        // Drops are made through the global combat::itemDropMaker, which TearDown sets back to
        // null so that no later test inherits it.
        InstallItemDrops();
        Entity* ship = make(100, true);
        shuttle.collector = ship->node();
        Common::myShip = ship;
        shuttleService = std::make_unique<InstalledService<ShuttleState>>(shuttle);
        noticeService = std::make_unique<InstalledService<ItemNotices>>(notices);
    }
    void TearDown() override {
        noticeService.reset();
        shuttleService.reset();
        Common::myShip.reset();
        combat::itemDropMaker = nullptr;
        Stuff::Reset();
        platform::Log::unsubscribe(subscription);
        platform::Log::setStderrEnabled(true);
        combat_testing::EntityTest::TearDown();
    }

    static std::shared_ptr<const platform::Template> pickupTemplate() {
        auto root = std::make_unique<platform::Node>("ItemDrop");
        auto* pickup = root->addBehaviour<CollectableItem>();
        pickup->def.lifeTime = 0;
        pickup->spriteRend = root->createChild("Picture")->addBehaviour<platform::SpriteRenderer>();
        return std::make_shared<platform::Template>(std::move(root));
    }
    std::shared_ptr<Loot> entry(float chance, std::vector<float> weights = {}) {
        auto e = std::make_shared<Loot>();
        e->item = gun;
        e->dropChance = chance;
        // The flag is read from weights before the next line moves them out; in the other order
        // the vector could already be empty and the override would be lost.
        e->overrideRarityChances = !weights.empty();
        e->RarityChances = std::move(weights);
        return e;
    }
    /// An enemy beside the collector holding the loot table, then killed.
    std::vector<platform::Ref<platform::Node>> killedWith(std::shared_ptr<const Loot> loot) {
        Entity* e = make(10, false, false);
        e->node()->setPosition({1, 0, 0});
        // Without spread the drop stays near the enemy, within reach of the magnet.
        e->lootSpread = 0;
        e->loot = {std::move(loot)};
        // The enemy places its loot during this frame, so the list is filled before it is read.
        frames(1);
        // A copy, taken before the kill, so the caller's list does not depend on the enemy still
        // existing.
        const std::vector<platform::Ref<platform::Node>> drops = e->placedLoot;
        e->Kill(false);
        return drops;
    }
};

TEST_F(ItemDrops, TheDropChanceIsAPercentAgainstADrawOfAHundred) {
    platform::Node* parent = engine.activeScene().createNode("Owner");
    // The bands fit a draw of 0 to 99 that wins when it is not above the chance. A chance of 20
    // wins on 21 values, about 840 of 4000; a chance of 0 still wins on one value, about 40; a
    // chance of 100 wins every time.
    const struct {
        float chance;
        int low, high;  // drops out of 4000
    } cases[] = {{0, 15, 80}, {20, 760, 920}, {100, 4000, 4000}};
    for (const auto& c : cases) {
        const auto e = entry(c.chance);
        int dropped = 0;
        for (int i = 0; i < 4000; ++i) {
            if (platform::Node* made = combat::itemDropMaker(*e, parent)) {
                ++dropped;
                EXPECT_FALSE(made->activeSelf());
                // A made drop is inactive and would otherwise pile up under the parent over
                // thousands of rounds.
                engine.destroy(made);
            }
        }
        EXPECT_GE(dropped, c.low) << c.chance;
        EXPECT_LE(dropped, c.high) << c.chance;
    }
}

TEST_F(ItemDrops, ACollectedDropIsAMutatedInstanceThatJoinsTheInventoryAndTheSave) {
    // Only the last weight is set, so the rarity is certain and the checks below do not depend on
    // luck.
    const auto drops = killedWith(entry(100, {0, 0, 0, 0, 5}));
    ASSERT_EQ(drops.size(), 1u);
    ASSERT_TRUE(drops[0]);
    auto* pickup = drops[0]->getBehaviour<CollectableItem>();
    frames(1);  // released: its creation step draws and mutates
    EXPECT_EQ(pickup->rarity, RarityTypes::Legendary);
    ASSERT_TRUE(pickup->thisItem);
    EXPECT_TRUE(pickup->thisItem->isInstance);
    // The template's rate is 2, so at least 2.65 shows that the instance was raised for its
    // rarity.
    EXPECT_GE(std::dynamic_pointer_cast<GunDetail>(pickup->thisItem)->fireRate, 2.65f - 1e-4f);
    EXPECT_TRUE(pickup->spriteRend->sprite) << "the item's picture";
    // Gives the magnet time to bring the drop within collecting distance.
    frames(90);
    ASSERT_EQ(Stuff::inventory.size(), 1u);
    EXPECT_EQ(Stuff::inventory[0]->rarity, RarityTypes::Legendary);
    EXPECT_EQ(notices.shown, (std::vector<std::string>{"gun"}));
    ASSERT_TRUE(general.saveInventory);
    ASSERT_EQ(general.saveInventory->size(), 1u) << "the general data keeps up with the pickup";
    // The saved entry must equal the item as it is now, with its drawn rarity and changed stats.
    EXPECT_EQ(general.saveInventory->at(0), *Stuff::inventory[0]->Reflection());
    EXPECT_EQ(gun->fireRate, 2) << "the template is untouched";
}

TEST_F(ItemDrops, ADropWithoutRarityWeightsStaysUnpreparedAndGivesNothing) {
    // Five zeros are not an empty list, so the override is on and the draw finds no rarity.
    const auto drops = killedWith(entry(100, {0, 0, 0, 0, 0}));
    // The drop chance is settled apart from the rarity, so a pickup is still placed.
    ASSERT_EQ(drops.size(), 1u);
    // The same wait as for a good drop, so the empty inventory below is not merely a matter of too
    // little time.
    frames(90);
    EXPECT_NE(
        std::find(errors.begin(), errors.end(), "Item rarity chances were not set up correctly"),
        errors.end());
    EXPECT_TRUE(Stuff::inventory.empty());
    EXPECT_TRUE(notices.shown.empty());
}

}  // namespace
