// The typed layer: save classes written field by field and read back, the record shapes they
// produce (generic lists, arrays, nested names, enums), and the faults reading reports.

#include "persistence/nrbf/mapping.h"

#include <gtest/gtest.h>

#include "cruiser/layout/ship_layout.h"
#include "persistence/nrbf/field_reference.h"

namespace {

using namespace nrbf;
using ShipLayout::Ship;

enum class Rarity : std::int32_t { Damaged = 0, Legendary = 4 };

// One member for each shape the mapping handles: texts, an absent text, an enum, numbers, plain
// arrays, generic lists, boxed values and a reflected field.
struct Kit {
    std::string name;
    std::optional<std::string> note;
    std::string alias;
    Rarity rarity = Rarity::Damaged;
    bool flag = false;
    std::int64_t money = 0;
    double weight = 0;
    std::vector<std::string> title;
    std::vector<float> damage;
    std::vector<std::int32_t> levels;
    std::vector<bool> switches;
    std::vector<Boxed> boxes;
    FieldReference field;
    // Compares member by member, so a round trip that loses any one of them fails the equality
    // check.
    bool operator==(const Kit&) const = default;
};
// A class that may hold itself, to build cycles and deep chains.
struct Chain {
    // A vector may be declared with a type that is still incomplete, which lets the class contain
    // itself.
    std::vector<Chain> next;
};

}  // namespace

// A specialisation has to stand in a namespace that encloses nrbf, so the unnamed namespace is
// closed before it and opened again afterwards.
template <>
struct nrbf::Schema<Kit> {
    static constexpr std::string_view name = "Items.Kit";
    // Self is deduced, so the same list of fields serves a const object being written and a
    // mutable one being filled.
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("name", s.name);
        io.field("note", s.note);
        io.field("alias", s.alias);
        io.field("rarity", s.rarity);
        io.field("flag", s.flag);
        io.field("money", s.money);
        io.field("weight", s.weight);
        // array() produces a plain array member and list() the runtime's generic list, although
        // both take a vector here. The tests below check the two declarations.
        io.array("title", s.title);
        io.array("damage", s.damage);
        io.list("levels", s.levels);
        io.array("switches", s.switches);
        io.list("boxes", s.boxes);
        io.field("field", s.field);
    }
};
template <>
struct nrbf::Schema<Chain> {
    static constexpr std::string_view name = "Chain";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.list("next", s.next);
    }
};

namespace {

// Stand-ins of other shapes under the same class names, for files that disagree with us.
struct ShipWithTextBlocks {
    // Carries the class name of the real ship, so reading gets past the root class check and fails
    // at the member, which holds text instead of a list.
    std::string blocks;
};
// Has the real cell's class name but no y, for the fault about a missing member.
struct HalfCell {
    std::int32_t x = 0;
};

}  // namespace

template <>
struct nrbf::Schema<ShipWithTextBlocks> {
    static constexpr std::string_view name = "ShipSaver+Ship";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("blocks", s.blocks);
    }
};
template <>
struct nrbf::Schema<HalfCell> {
    static constexpr std::string_view name = "ShipSaver+SerializableCell";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("x", s.x);
    }
};

namespace {

ShipLayout::SerializableCell cell(int x, int y) {
    return ShipLayout::SerializableCell(Vector2Int{x, y});
}

Ship sampleShip() {
    Ship ship;
    // Later tests rely on this order: three blocks, with the one at index 1 turned by 270.
    ship.blocks = std::vector<ShipLayout::SaveBlock>{
        {99, cell(0, 0), 0}, {3, cell(1, -2), 270}, {3, cell(2, -2), 90}};
    // The second wire has no cells at all, so absent objects inside list entries are covered as
    // well.
    ship.wires = std::vector<ShipLayout::SaveWire>{{cell(1, -2), cell(2, -2), std::nullopt, 7},
                                                   {std::nullopt, std::nullopt, std::nullopt, 0}};
    return ship;
}

Kit sampleKit() {
    Kit kit;
    kit.name = "Laser";
    kit.alias = "Laser";  // equal text: one string object in the file
    kit.rarity = Rarity::Legendary;
    kit.flag = true;
    // Too large for 32 bits, so a value cut short on the way would show.
    kit.money = -5'000'000'000;
    kit.weight = 2.5;
    // The first title is Cyrillic, where a character takes more than one byte in UTF-8, so byte
    // and character counts differ.
    kit.title = {"Лазер", "Laser"};
    kit.damage = {1, 0, 0, 2.5f, 0};
    kit.levels = {1, 2, 3};
    kit.switches = {true, false, true};
    // One box of each kind, starting with an empty one. The enum stands at index 5, where a later
    // test looks for it.
    kit.boxes = {Boxed{},
                 Boxed{7},
                 Boxed{1.5f},
                 Boxed{std::vector<std::string>{"a", "b"}},
                 Boxed{std::vector<float>{3, 4}},
                 Boxed{EnumValue{"Items.RarityTypes", 2}}};
    kit.field = {"Socket", std::string(kGameLibrary), "Items.Item", "Int32 Socket", {}, 4};
    return kit;
}

// The cast is unchecked: the value must hold a class object, not a string, an array or null.
const ClassObject& asClass(const Value& v) {
    return *static_cast<const ClassObject*>(v.object());
}

// The index is used without a check, so the name must be a member of the class.
const Member& memberOf(const ClassObject& c, std::string_view name) {
    return c.info->members[static_cast<std::size_t>(c.info->indexOf(name))];
}

TEST(Mapping, SaveClassesComeBackEqual) {
    const Ship ship = sampleShip();
    EXPECT_EQ(fromBytes<Ship>(toBytes(ship), "ship"), ship);
    // A ship without any wire list has to come back that way, distinct from one whose list is
    // empty.
    Ship noWires = ship;
    noWires.wires.reset();
    EXPECT_EQ(fromBytes<Ship>(toBytes(noWires), "ship"), noWires);
    const Kit kit = sampleKit();
    EXPECT_EQ(fromBytes<Kit>(toBytes(kit), "kit"), kit);
}

TEST(Mapping, ListsAreTheRuntimeGenericListOfTheElementClass) {
    const Graph g = read(toBytes(sampleShip()), "ship");
    const ClassObject& ship = asClass(g.root);
    EXPECT_EQ(ship.info->name, "ShipSaver+Ship");
    EXPECT_EQ(ship.info->library, kGameLibrary);
    const std::string blockList = "System.Collections.Generic.List`1[[ShipSaver+Ship+SaveBlock, " +
                                  std::string(kGameLibrary) + "]]";
    // The list is a system class and needs no library of its own; the element's library is part of
    // the name, inside the double brackets.
    EXPECT_EQ(memberOf(ship, "blocks").type, MemberType::systemClass(blockList));

    const ClassObject& list = asClass(*ship.member("blocks"));
    EXPECT_EQ(list.info->name, blockList);
    EXPECT_TRUE(list.info->library.empty());
    EXPECT_EQ(memberOf(list, "_items").type,
              MemberType::userClass("ShipSaver+Ship+SaveBlock[]", std::string(kGameLibrary)));
    // A runtime list keeps its entries in _items, which may have spare slots, and the number in
    // use in _size.
    EXPECT_EQ(*list.member("_size")->get<std::int32_t>(), 3);
    const auto& items = *static_cast<const ArrayObject*>(list.member("_items")->object());
    const ClassObject& block = asClass(items.elements[1]);
    EXPECT_EQ(memberOf(block, "coordinate").type,
              MemberType::userClass("ShipSaver+SerializableCell", std::string(kGameLibrary)));
    EXPECT_EQ(*block.member("rotation")->get<float>(), 270.0f);
    // One class record per class, reused by the other instances.
    EXPECT_EQ(asClass(items.elements[0]).info, block.info);
}

TEST(Mapping, MembersAreDeclaredAsTheRuntimeWouldDeclareThem) {
    const Graph g = read(toBytes(sampleKit()), "kit");
    const ClassObject& kit = asClass(g.root);
    EXPECT_EQ(memberOf(kit, "rarity").type,
              MemberType::of(PrimitiveType::Int32));  // enums by value
    EXPECT_EQ(*kit.member("rarity")->get<std::int32_t>(), 4);
    EXPECT_EQ(memberOf(kit, "title").type, MemberType::stringArray());
    EXPECT_EQ(memberOf(kit, "damage").type, MemberType::primitiveArray(PrimitiveType::Single));
    EXPECT_EQ(memberOf(kit, "levels").type,
              MemberType::systemClass("System.Collections.Generic.List`1[[System.Int32, " +
                                      std::string(kRuntimeLibrary) + "]]"));
    EXPECT_EQ(memberOf(kit, "boxes").type,  // boxed values make a list of objects
              MemberType::systemClass(listName("System.Object, " + std::string(kRuntimeLibrary))));
    EXPECT_TRUE(kit.member("note")->isNull());
    // The same pointer, not just equal text: "Laser" is stored once and both members refer to it.
    EXPECT_EQ(kit.member("name")->object(), kit.member("alias")->object());

    const ClassObject& field = asClass(*kit.member("field"));
    EXPECT_EQ(field.info->name, "System.Reflection.MemberInfoSerializationHolder");
    EXPECT_TRUE(field.info->library.empty());
    std::vector<std::string> names;
    for (const Member& m : field.info->members) names.push_back(m.name);
    // A vector comparison, so the order of the members counts as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "AssemblyName", "ClassName", "Signature",
                                               "Signature2", "MemberType", "GenericArguments"}));
    EXPECT_EQ(memberOf(field, "GenericArguments").type, MemberType::systemClass("System.Type[]"));
    EXPECT_TRUE(field.member("GenericArguments")->isNull());
    EXPECT_EQ(*field.member("MemberType")->get<std::int32_t>(), 4);

    const ClassObject& boxes = asClass(*kit.member("boxes"));
    const auto& items = *static_cast<const ArrayObject*>(boxes.member("_items")->object());
    EXPECT_EQ(items.elementType, MemberType::object());
    const ClassObject& enumValue = asClass(items.elements[5]);
    EXPECT_EQ(enumValue.info->name, "Items.RarityTypes");
    // A boxed enum can't be written as a bare number, since its type would be lost. It becomes an
    // object of the enum's class with the number in value__.
    EXPECT_EQ(enumValue.info->members,
              (std::vector<Member>{{"value__", MemberType::of(PrimitiveType::Int32)}}));
}

TEST(Mapping, EqualReflectedFieldsAreOneRecord) {
    const FieldReference socket{"Socket", "Lib", "Items.Item", "Int32 Socket", {}, 4};
    FieldReference level = socket;
    // The two references differ in the name alone, which must be enough to keep them as separate
    // records.
    level.Name = "level";
    Graph g;
    Encoder encoder(g);
    const Value list = encoder.list(std::vector<FieldReference>{socket, level, socket});
    const auto& items = *static_cast<const ArrayObject*>(asClass(list).member("_items")->object());
    EXPECT_EQ(items.elements[0].object(), items.elements[2].object());
    EXPECT_NE(items.elements[0].object(), items.elements[1].object());
}

TEST(Mapping, ReadsASaveClassFromAnyLibrary) {
    Graph g = toGraph(sampleShip());
    auto* root = static_cast<ClassObject*>(g.root);
    // The class record is copied before its library is changed, because objects of one class share
    // the record. Only the root ship gets the altered copy.
    auto other = std::make_shared<ClassInfo>(*root->info);
    other->library = "Assembly-Other, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
    root->info = other;
    EXPECT_EQ(fromBytes<Ship>(write(g), "ship"), sampleShip());
}

// The bytes come from a function, so each damaged file is built only when its case runs. The
// message is a part of the expected text, not all of it.
struct DecodeFault {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* message;
};

TEST(Mapping, ReadingReportsWhereTheFileDisagrees) {
    const DecodeFault faults[] = {
        {"another root class", [] { return toBytes(sampleKit()); },
         "expected class ShipSaver+Ship, found class Items.Kit"},
        {"a member of another type", [] { return toBytes(ShipWithTextBlocks{"x"}); },
         "blocks: expected a generic list, found a string"},
        {"a missing member",
         [] {
             Graph s = toGraph(sampleShip());
             // give the first block a cell of a class without y
             Encoder encoder(s);
             // This local variable hides the cell() helper inside the lambda. The encoder was made
             // for graph s, so the new object joins the graph that is written below.
             ClassObject* cell = encoder.object(HalfCell{1});
             // Follows the file's own structure down from the root: the blocks list, its _items
             // store, then the first entry.
             auto* block = static_cast<ClassObject*>(
                 static_cast<ArrayObject*>(
                     static_cast<ClassObject*>(
                         static_cast<ClassObject*>(s.root)->member("blocks")->object())
                         ->member("_items")
                         ->object())
                     ->elements[0]
                     .object());
             *block->member("coordinate") = cell;
             return write(s);
         },
         "blocks.coordinate: class ShipSaver+SerializableCell has no member `y`"},
        {"a list longer than its store",
         [] {
             Graph s = toGraph(sampleShip());
             // The list object is left whole except for its count, which now claims 99 entries
             // where only three blocks were stored.
             auto* list = static_cast<ClassObject*>(
                 static_cast<ClassObject*>(s.root)->member("blocks")->object());
             *list->member("_size") = std::int32_t{99};
             return write(s);
         },
         "blocks: list size 99 does not fit its store"},
        {"a cycle",
         [] {
             // Starts from a chain with one child and puts the root in the child's place, so
             // following the list leads back to where it began.
             Graph g = toGraph(Chain{{Chain{}}});
             auto* root = static_cast<ClassObject*>(g.root);
             auto* list = static_cast<ClassObject*>(root->member("next")->object());
             static_cast<ArrayObject*>(list->member("_items")->object())->elements[0] = root;
             return write(g);
         },
         "the graph loops back to object id"},
        {"a chain too deep",
         [] {
             Chain c;
             // Each pass wraps the chain once more, so 100 passes go well beyond the limit of 64.
             for (int i = 0; i < 100; ++i) c = Chain{{std::move(c)}};
             return toBytes(c);
         },
         "objects nested deeper than 64"},
    };
    for (const DecodeFault& f : faults) {
        try {
            // The names select the type to read: "a cycle" and "a chain too deep" begin with "a c"
            // and are read as Chain, the rest as Ship. The name of a new ship case must not begin
            // that way.
            if (std::string_view(f.name).starts_with("a c")) {
                fromBytes<Chain>(f.bytes(), "ship.save");
            } else {
                fromBytes<Ship>(f.bytes(), "ship.save");
            }
            // Reached only when reading raised no error. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << f.name << ": read without error";
        } catch (const FormatError& e) {
            EXPECT_NE(e.detail().find(f.message), std::string::npos) << f.name << ": " << e.what();
            // The source is the label handed to fromBytes, so the error can say which file it
            // concerns.
            EXPECT_EQ(e.source(), "ship.save");
        }
    }
}

}  // namespace
