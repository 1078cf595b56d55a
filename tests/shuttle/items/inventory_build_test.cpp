// The inventory and the build: the default inventory of a first start, the build rebuilt from
// the socket marks, clearing, and the parts balance with and without general data.

#include "item_fixture.h"
#include "persistence/stored/general_data.h"
#include "shuttle/items/item_snapshot.h"

namespace {

using namespace Items;
using item_testing::gunTemplate;
using item_testing::hullTemplate;
using item_testing::instanceOf;

// Loads inventories through Stuff::LoadBuild and checks which items end up in the current build. A
// saved list in the general data is turned back into items, and without one the default inventory
// is issued. The Socket number on each item decides its place, and ApplyBuild writes changed
// numbers back so that the next load finds them. The tests share three templates and one general
// data object, to which Stuff holds a pointer.
class InventoryBuild : public item_testing::ItemTest {
  protected:
    GeneralSaver::GeneralData general;
    std::shared_ptr<GunDetail> gun = gunTemplate();
    std::shared_ptr<GunDetail> gun2 = gunTemplate();
    std::shared_ptr<Hull> hull = hullTemplate();
    void SetUp() override {
        ItemTest::SetUp();
        // Both guns come from the same template function, so without its own key the second could
        // not be told from the first.
        gun2->key = "gun2";
        // The order fixes the ids used below: 0 is the gun, 1 the hull and 2 the second gun.
        Stuff::SetAllItems({gun, hull, gun2});
        Stuff::defaultInventory = std::vector<std::shared_ptr<Item>>{gun, hull, gun2};
        Stuff::generalData = &general;
    }
    /// A saved inventory item: a copy of the template at index id with that socket mark.
    ItemReflector saved(int id, int socket) {
        // The copy takes the mark, so the template keeps its own Socket for later calls.
        ItemPtr item = Stuff::allItems()[id]->Clone();
        item->isInstance = true;
        item->Socket = socket;
        return *item->Reflection();
    }
};

TEST_F(InventoryBuild, AFirstStartIssuesTheDefaultInventoryWithItsHullAndFirstGunFitted) {
    Stuff::LoadBuild();
    ASSERT_EQ(Stuff::inventory.size(), 3u);
    const std::string keys[] = {"gun", "hull", "gun2"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Stuff::inventory[i]->key, keys[i]);
        EXPECT_TRUE(Stuff::inventory[i]->isInstance);
        EXPECT_EQ(Stuff::inventory[i]->rarity, RarityTypes::Common);
    }
    EXPECT_EQ(Stuff::inventory[0]->Socket, 1);
    // Hulls and guns count sockets separately, so both can carry mark 1.
    EXPECT_EQ(Stuff::inventory[1]->Socket, 1);
    EXPECT_EQ(Stuff::inventory[2]->Socket, 0) << "only the first gun is fitted";
    auto first = std::dynamic_pointer_cast<GunDetail>(Stuff::inventory[0]);
    // Issued items are varied a little: the rate may lie between 1.85 and 2.15 and the first
    // damage between 9.4 and 10.6. The extra 1e-5 allows for rounding.
    EXPECT_NEAR(first->fireRate, 2, 0.15f * 1 + 1e-5f);
    EXPECT_NEAR(first->damage[0], 10, 0.15f * 4 + 1e-5f);
    ASSERT_TRUE(Stuff::currentBuild);
    // Pointers are compared: the build holds the inventory's own objects, not copies.
    EXPECT_EQ(Stuff::currentBuild->hull, Stuff::inventory[1]);
    EXPECT_EQ(Stuff::currentBuild->guns[0], Stuff::inventory[0]);
    EXPECT_EQ(gun->Socket, 0) << "the templates keep no mark";
    // The issued items are in the general data, ready to be saved.
    ASSERT_TRUE(general.saveInventory);
    EXPECT_EQ(general.saveInventory->size(), 3u);
    EXPECT_EQ(general.saveInventory->at(0), *Stuff::inventory[0]->LastReflection());
}

TEST_F(InventoryBuild, TheBuildFollowsTheSocketMarks) {
    // Items are pairs of template id and socket, while the expected results are places in that
    // list. In the first row both guns claim socket 1 and the one at place 2 wins; in the second
    // no hull is marked, so the one at place 1 is taken.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> items;  // template, socket
        int fittedHull;                          // inventory index
        int fittedGun1;                          // inventory index, -1 for none
    } cases[] = {
        {"the later of two claims to a socket is fitted", {{1, 1}, {0, 1}, {2, 1}}, 0, 2},
        {"without a fitted hull the first hull is fitted", {{0, 1}, {1, 0}, {1, 0}}, 1, 0},
        {"a socket mark past ten is not placed", {{1, 1}, {0, 11}}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        std::vector<ItemReflector> list;
        for (auto [id, socket] : c.items) list.push_back(saved(id, socket));
        general.saveInventory = list;
        Stuff::LoadBuild();
        ASSERT_EQ(Stuff::inventory.size(), c.items.size());
        EXPECT_EQ(Stuff::currentBuild->hull, Stuff::inventory[c.fittedHull]);
        // Also covers the hull chosen as a fallback, which was saved with mark 0 and must now
        // carry 1.
        EXPECT_EQ(Stuff::inventory[c.fittedHull]->Socket, 1);
        if (c.fittedGun1 >= 0) {
            EXPECT_EQ(Stuff::currentBuild->guns[0], Stuff::inventory[c.fittedGun1]);
        } else {
            for (const auto& g : Stuff::currentBuild->guns) EXPECT_FALSE(g);
            EXPECT_TRUE(logged(warnings, "names socket 11"));
        }
    }
}

TEST_F(InventoryBuild, ClearingIssuesTheDefaultInventoryAgainWithAZeroBalance) {
    general.itemParts = ItemParts{5, 5, 5, false};
    // Four items, so that the three found after clearing can only be the default inventory and not
    // this list loaded again.
    general.saveInventory = std::vector{saved(0, 1), saved(0, 0), saved(0, 0), saved(1, 1)};
    Stuff::LoadBuild();
    ASSERT_EQ(Stuff::inventory.size(), 4u);
    // The balance was stored with the flag false; loading must raise it.
    EXPECT_TRUE(Stuff::GetItemParts().IsDirty) << "the counters refresh";
    Stuff::ClearInventory();
    EXPECT_TRUE(Stuff::inventory.empty());
    EXPECT_FALSE(Stuff::currentBuild);
    // No list is left, not even an empty one, which is the state of a first start and makes the
    // next load issue the defaults.
    EXPECT_FALSE(general.saveInventory);
    Stuff::LoadBuild();
    EXPECT_EQ(Stuff::inventory.size(), 3u);
    EXPECT_EQ(Stuff::GetItemParts()._gunParts, 0);
}

TEST_F(InventoryBuild, ApplyingTheBuildWritesTheChosenSocketsIntoTheGeneralData) {
    Stuff::LoadBuild();
    Stuff::inventory[2]->Socket = 2;  // as the hangar would fit it
    Stuff::ApplyBuild();
    std::string why;
    EXPECT_EQ(FakeItem(general.saveInventory->at(2), why)->Socket, 2);
    // Loading again replaces the inventory from the general data, so the fitted gun below comes
    // from what ApplyBuild wrote.
    Stuff::LoadBuild();
    // Socket 2 is index 1, since the marks count from one and 0 means not fitted.
    EXPECT_EQ(Stuff::currentBuild->guns[1], Stuff::inventory[2]);
}

TEST_F(InventoryBuild, WithoutADefaultInventoryThePlayerStartsEmpty) {
    Stuff::defaultInventory.reset();
    Stuff::LoadBuild();
    EXPECT_TRUE(logged(errors, "DEFAULT INVENTORY WAS NOT PREPARED!"));
    EXPECT_TRUE(Stuff::inventory.empty());
    // The build object itself exists even with nothing in it, so its hull can be read and is null.
    EXPECT_FALSE(Stuff::currentBuild->hull);
}

TEST_F(InventoryBuild, TheBalanceReadsZeroAndIsNotStoredWithoutGeneralData) {
    Stuff::generalData = nullptr;
    EXPECT_EQ(Stuff::GetItemParts()._hullParts, 0);
    Stuff::SetItemParts({1, 2, 3, true});
    EXPECT_TRUE(logged(errors, "no general data is loaded"));
    // The offered balance is dropped, not kept aside until general data arrives.
    EXPECT_EQ(Stuff::GetItemParts()._hullParts, 0);
    Stuff::generalData = &general;
    // The same call now takes effect: the second number is the hull parts, hence 2.
    Stuff::SetItemParts({1, 2, 3, true});
    EXPECT_EQ(Stuff::GetItemParts()._hullParts, 2);
}

}  // namespace
