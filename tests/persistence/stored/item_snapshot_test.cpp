// Item snapshots: every saved field comes back with its boxed kind, under the class it was
// looked up on, and one field record serves every snapshot of the same field.

#include <gtest/gtest.h>

#include "persistence/nrbf/reader.h"
#include "persistence/stored/general_data.h"
#include "samples.h"

namespace {

using namespace nrbf;

// What one saved field should come back as. Boxed carries the kind along with the value, so an
// Int32 2 and a Single 2 are not the same.
struct SavedValue {
    const char* field;
    Boxed value;
    const char* className;
    const char* signature;
};

// Neither this cast nor the one in asArray checks the record's kind, so the caller must know what
// the value holds.
const ClassObject& asClass(const Value& v) {
    return *static_cast<const ClassObject*>(v.object());
}

const ArrayObject& asArray(const Value& v) {
    return *static_cast<const ArrayObject*>(v.object());
}

// A stored list is a class record with its elements in an array under "_items", so two steps lead
// to them.
const ArrayObject& listItems(const ClassObject& owner, std::string_view list) {
    return asArray(*asClass(*owner.member(list)).member("_items"));
}

GeneralSaver::GeneralData readBack(const GeneralSaver::GeneralData& data) {
    return fromBytes<GeneralSaver::GeneralData>(toBytes(data), "general.save");
}

TEST(ItemSnapshot, GunFieldsComeBackWithTheirKinds) {
    GeneralSaver::GeneralData general;
    general.saveInventory = std::vector{stored_samples::gun(5)};
    // Copied out by value, because the data it sits in is a temporary that ends with this
    // statement.
    const Items::ItemReflector back = readBack(general).saveInventory->at(0);
    EXPECT_EQ(back.actualType, Items::ItemTypes::Guns);
    EXPECT_EQ(back.baseItemID, 5);

    // In the order of the sample's Add calls. The signature is the type followed by the field
    // name, with numbers by short name ("Int32") and other types with their namespace
    // ("System.String[]"). The class changes from Items.Item to Items.GunDetail at damage, the
    // first field that is the gun's own.
    const SavedValue expected[] = {
        {"Socket", 2, "Items.Item", "Int32 Socket"},
        {"ID", 5, "Items.Item", "Int32 ID"},
        {"title", std::vector<std::string>{"Лазер", "Laser"}, "Items.Item",
         "System.String[] title"},
        {"price", 150, "Items.Item", "Int32 price"},
        {"rarity", EnumValue{"Items.RarityTypes", 3}, "Items.Item", "Items.RarityTypes rarity"},
        {"type", EnumValue{"Items.ItemTypes", 0}, "Items.Item", "Items.ItemTypes type"},
        {"level", 4, "Items.Item", "Int32 level"},
        {"damage", std::vector<float>{12.5f, 0, 0, 3, -1}, "Items.GunDetail", "Single[] damage"},
        {"fireRate", 2.5f, "Items.GunDetail", "Single fireRate"},
        {"bulletVelocity", 40.0f, "Items.GunDetail", "Single bulletVelocity"},
        {"rotationSpeed", 180.0f, "Items.GunDetail", "Single rotationSpeed"},
        {"maxDistanceToTarget", 25.0f, "Items.GunDetail", "Single maxDistanceToTarget"},
    };
    // Stops the test on a mismatch, since the loop below indexes the fields by the length of the
    // table.
    ASSERT_EQ(back.fieldsValues.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const SavedValue& e = expected[i];
        SCOPED_TRACE(e.field);
        const Items::FieldValue& pair = back.fieldsValues[i];
        EXPECT_EQ(pair.value1.Name, e.field);  // in the order of declaration
        EXPECT_EQ(pair.value2, e.value);       // the kind is part of the comparison
        EXPECT_EQ(pair.value1.ClassName, e.className);
        EXPECT_EQ(pair.value1.Signature, e.signature);
        EXPECT_EQ(pair.value1.AssemblyName, kGameLibrary);
        EXPECT_EQ(pair.value1.Signature2, std::nullopt);
        EXPECT_EQ(pair.value1.MemberType, 4);
        // Get returns a null pointer for a field the snapshot lacks, as maxHP shows below, so this
        // is checked before the value is read.
        ASSERT_NE(back.Get(e.field), nullptr);
        EXPECT_EQ(*back.Get(e.field), e.value);
    }
    EXPECT_EQ(back.Get("maxHP"), nullptr);
}

TEST(ItemSnapshot, OwnFieldsAreLookedUpOnTheItemsClass) {
    const Items::ItemReflector hull = stored_samples::hull(1);
    // Index 6 is level, the last of the seven base fields, and index 7 is maxHP, the first of the
    // hull's own.
    EXPECT_EQ(hull.fieldsValues.at(6).value1.ClassName, "Items.Item");
    EXPECT_EQ(hull.fieldsValues.at(7).value1.ClassName, "Items.Hull");
    EXPECT_EQ(hull.fieldsValues.at(7).value1.Signature, "Single maxHP");
    Items::ItemReflector gadget;
    // The kind is set before the fields are added, because Add is given only a name and a value
    // and has to take the class from the snapshot itself. The base field price still goes to
    // Items.Item, and charge to Items.Gadget.
    gadget.actualType = Items::ItemTypes::Gadgets;
    gadget.Add("price", 3);
    gadget.Add("charge", 1.0f);
    EXPECT_EQ(gadget.fieldsValues.at(0).value1.ClassName, "Items.Item");
    EXPECT_EQ(gadget.fieldsValues.at(1).value1.ClassName, "Items.Gadget");
}

TEST(ItemSnapshot, BoxedValuesAreStoredAsTheRuntimeBoxesThem) {
    GeneralSaver::GeneralData general;
    // The two guns have different ids, so they are not equal as a whole and only their field
    // records can be shared.
    general.saveInventory =
        std::vector{stored_samples::gun(5), stored_samples::hull(2), stored_samples::gun(6)};
    const Graph g = read(toBytes(general), "general.save");
    const ArrayObject& inventory = listItems(asClass(g.root), "saveInventory");
    const ArrayObject& gun = listItems(asClass(inventory.elements[0]), "fieldsValues");
    // Returns the boxed value of the gun's field number i, counted in the order of the Add calls.
    auto value2 = [&](std::size_t i) { return *asClass(gun.elements[i]).member("value2"); };

    EXPECT_EQ(*value2(0).get<std::int32_t>(), 2);
    EXPECT_EQ(*value2(8).get<float>(), 2.5f);
    EXPECT_EQ(asArray(value2(2)).elementType, MemberType::string());
    EXPECT_EQ(asArray(value2(7)).elementType, MemberType::of(PrimitiveType::Single));
    // An enumeration is boxed as a class record with a single Int32 member, so its type name
    // survives. Epic is stored as 3. A boxed Int32 such as Socket has no such record around it.
    const ClassObject& rarity = asClass(value2(4));
    EXPECT_EQ(rarity.info->name, "Items.RarityTypes");
    EXPECT_EQ(rarity.info->members,
              (std::vector<Member>{{"value__", MemberType::of(PrimitiveType::Int32)}}));
    EXPECT_EQ(*rarity.values[0].get<std::int32_t>(), 3);

    // The second gun names the same field records as the first; the hull shares the base ones.
    const ArrayObject& hull = listItems(asClass(inventory.elements[1]), "fieldsValues");
    const ArrayObject& otherGun = listItems(asClass(inventory.elements[2]), "fieldsValues");
    // Returns the address of the field record. Equal addresses mean that both pairs refer to one
    // record in the graph, not to two with equal contents.
    auto field = [](const ArrayObject& pairs, std::size_t i) {
        return asClass(pairs.elements[i]).member("value1")->object();
    };
    // Index 8 is fireRate in both guns, and index 0 is Socket in all three items. Index 7 is maxHP
    // in the hull but damage in the gun, so those records must differ.
    EXPECT_EQ(field(otherGun, 8), field(gun, 8));
    EXPECT_EQ(field(hull, 0), field(gun, 0));
    EXPECT_NE(field(hull, 7), field(gun, 7));
}

}  // namespace
