// Item snapshots: what a snapshot keeps, what comes from the template at load, and stored
// entries that this archive cannot turn back into items.

#include "shuttle/items/item_snapshot.h"

#include <limits>

#include "item_fixture.h"
#include "persistence/nrbf/mapping.h"
#include "persistence/stored/general_data.h"

namespace {

using namespace Items;
using item_testing::gunTemplate;
using item_testing::hullTemplate;
using item_testing::instanceOf;

class ItemSnapshot : public item_testing::ItemTest {
  protected:
    std::shared_ptr<GunDetail> gun = gunTemplate();
    std::shared_ptr<Hull> hull = hullTemplate();
    void SetUp() override {
        ItemTest::SetUp();
        // The order sets the IDs the tests rely on: the hull is 0 and the gun is 1.
        Stuff::SetAllItems({hull, gun});
    }
    // For snapshots that should load without any complaint. FakeItem can return an item and still
    // fill in a reason, so the text is checked apart from the result.
    ItemPtr load(const ItemReflector& s) {
        std::string why;
        ItemPtr item = FakeItem(s, why);
        EXPECT_TRUE(why.empty()) << why;
        return item;
    }
};

TEST_F(ItemSnapshot, AnUpgradedGunComesBackWithItsSavedValuesAndTheTemplatesOthers) {
    auto owned = std::dynamic_pointer_cast<GunDetail>(gun->Mutate(RarityTypes::Epic));
    // Must be set before Reflection is called, which refuses templates.
    owned->isInstance = true;
    owned->Socket = 2;
    owned->Upgrade();
    owned->Upgrade();
    // Through the save file's bytes, as the general save stores it.
    GeneralSaver::GeneralData data;
    data.saveInventory = std::vector{*owned->Reflection()};
    const auto back = nrbf::fromBytes<GeneralSaver::GeneralData>(nrbf::toBytes(data), "general");
    // Changed after the bytes were written, so the new name on the loaded gun can have come from
    // the template alone.
    gun->labels->dpsName = MLString({"new", "new"});
    auto loaded = std::dynamic_pointer_cast<GunDetail>(load(back.saveInventory->at(0)));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isInstance);
    EXPECT_EQ(loaded->ID, 1);
    EXPECT_EQ(loaded->Socket, 2);
    // Level 1 plus the two upgrades.
    EXPECT_EQ(loaded->level, 3);
    EXPECT_EQ(loaded->rarity, RarityTypes::Epic);
    EXPECT_EQ(loaded->damage, owned->damage);
    EXPECT_EQ(loaded->fireRate, owned->fireRate);
    EXPECT_EQ(loaded->bulletVelocity, owned->bulletVelocity);
    EXPECT_EQ(loaded->rotationSpeed, owned->rotationSpeed);
    EXPECT_EQ(loaded->maxDistanceToTarget, owned->maxDistanceToTarget);
    EXPECT_EQ(loaded->mutatableDamage, gun->mutatableDamage);
    EXPECT_EQ(loaded->labels->dpsName.textInLangs[1], "new") << "labels come from the template";
    ASSERT_TRUE(loaded->LastReflection());
}

TEST_F(ItemSnapshot, ASnapshotKeepsTheValuesOfItsMomentAndTheSavedPrice) {
    auto owned = instanceOf(hull);
    // Copied out before the upgrade, so the loaded hull is back at level 1 with 100 health.
    const ItemReflector before = *owned->Reflection();
    owned->Upgrade();
    hull->price = 99;  // the price is saved: a later template price changes nothing
    auto loaded = std::dynamic_pointer_cast<Hull>(load(before));
    EXPECT_EQ(loaded->level, 1);
    EXPECT_EQ(loaded->maxHP, 100);
    EXPECT_EQ(loaded->price, 20);
}

TEST_F(ItemSnapshot, TemplatesHaveNoSnapshot) {
    EXPECT_FALSE(gun->Reflection());
    // Both directions are refused with a logged error, and the template is left without a stored
    // snapshot.
    gun->SetReflection(ItemReflector{});
    EXPECT_FALSE(gun->LastReflection());
    EXPECT_TRUE(logged(errors, "LOGIC ERROR - TRYING TO GET BASE OBJECT REFLECTION"));
    EXPECT_TRUE(logged(errors, "LOGIC ERROR - TRYING TO REFLECT BASE OBJECT"));
}

TEST_F(ItemSnapshot, EntriesThatMatchNoTemplateGiveNoItem) {
    ItemReflector outside = *instanceOf(gun)->Reflection();
    // Two templates are registered, so place 5 lies past the end of the list.
    outside.baseItemID = 5;
    ItemReflector otherKind = *instanceOf(gun)->Reflection();
    otherKind.baseItemID = 0;  // the hull's place
    ItemReflector unknownKind = *instanceOf(gun)->Reflection();
    // A number that stands for none of the item kinds, as a damaged save might hold.
    unknownKind.actualType = static_cast<ItemTypes>(9);
    for (const ItemReflector* s : {&outside, &otherKind, &unknownKind}) {
        std::string why;
        EXPECT_EQ(FakeItem(*s, why), nullptr);
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(ItemSnapshot, StoredValuesTheGameCannotUseAreNotTaken) {
    ItemReflector s = *instanceOf(gun)->Reflection();
    // Spoils three fields in different ways: an unknown rarity number, two damage values where
    // five belong, and a NaN. The item still loads and each bad field falls back: rarity to
    // Common, damage to five entries, fire rate to the template's 2. A snapshot without a matching
    // template, by contrast, gives no item.
    for (FieldValue& pair : s.fieldsValues) {
        if (pair.value1.Name == "rarity") pair.value2 = nrbf::EnumValue{"Items.RarityTypes", 42};
        if (pair.value1.Name == "damage") pair.value2 = std::vector<float>{1, 2};
        if (pair.value1.Name == "fireRate") pair.value2 = std::numeric_limits<float>::quiet_NaN();
    }
    std::string why;
    ItemPtr item = FakeItem(s, why);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->rarity, RarityTypes::Common);
    EXPECT_EQ(std::dynamic_pointer_cast<GunDetail>(item)->damage.size(), 5u);
    EXPECT_NE(why.find("rarity"), std::string::npos);
    EXPECT_NE(why.find("damage"), std::string::npos);
    EXPECT_EQ(std::dynamic_pointer_cast<GunDetail>(item)->fireRate, 2) << "a NaN is not taken";
}

TEST_F(ItemSnapshot, UnloadableInventoryEntriesAreKeptForTheNextSave) {
    ItemReflector lost = *instanceOf(gun)->Reflection();
    lost.baseItemID = 40;
    const ItemReflector kept = *instanceOf(hull)->Reflection();
    // The entry that cannot be loaded comes first here but last in the saved list: items that
    // loaded are written before those that were merely kept. A loss in this step would delete a
    // player's item at the next save.
    Stuff::LoadInventory({lost, kept});
    ASSERT_EQ(Stuff::inventory.size(), 1u);
    EXPECT_TRUE(logged(errors, "no item template 40"));
    const std::vector<ItemReflector> saved = Stuff::SnapshotInventory();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], kept);
    EXPECT_EQ(saved[1], lost) << "written back unchanged";
}

}  // namespace
