// The stored forms of the save files: every record comes back equal and writes the same bytes
// again, under its stored class and member names, with the member kinds the files declare.

#include <gtest/gtest.h>

#include <functional>

#include "persistence/nrbf/reader.h"
#include "persistence/stored/campaign_data.h"
#include "persistence/stored/endless_world_data.h"
#include "persistence/stored/general_data.h"
#include "persistence/stored/grade_levels.h"
#include "samples.h"

namespace {

using namespace nrbf;
using stored_samples::ship;

// One record with its type hidden behind two functions, so a single loop can test records of
// unrelated types.
struct RecordCase {
    std::string label;
    std::function<std::vector<std::uint8_t>()> write;
    // Reads the bytes back, checks the record is equal, and writes it again.
    std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)> rewrite;
    std::string rootClass;
    std::vector<std::string> members;
};

// The record is captured by value in both functions, so a case stays valid after the locals it was
// built from are gone. The label also serves as the source name given to the reader.
template <class T>
RecordCase caseOf(std::string label, T record, std::string rootClass,
                  std::vector<std::string> members) {
    return {label, [record] { return toBytes(record); },
            [record, label](const std::vector<std::uint8_t>& bytes) {
                const T back = fromBytes<T>(bytes, label);
                // A mismatch is reported without stopping, so the bytes are still written again
                // and compared by the caller.
                EXPECT_TRUE(back == record) << label << " read back different";
                return toBytes(back);
            },
            std::move(rootClass), std::move(members)};
}

// Each kind of record in a filled form, and where members may be null, also with those members
// null. The numbers are picked to show losses on the way.
std::vector<RecordCase> records() {
    GeneralSaver::GeneralData general;
    // Above the 32-bit limit of 2,147,483,647, so a value cut to Int32 anywhere would come back
    // different.
    general.gradePoints = 5'000'000'123;
    // The first and third snapshots are equal and must still come back as two separate elements.
    general.saveInventory =
        std::vector{stored_samples::gun(3), stored_samples::hull(8), stored_samples::gun(3)};
    general.itemParts = Items::ItemParts{120, -4, 7, false};
    // A new record holds an empty list, not a null one, so both members are reset to get nulls
    // into the file.
    GeneralSaver::GeneralData bare;
    bare.saveInventory.reset();
    bare.itemParts.reset();

    const EndlessSaver::EndlessWorldData endless{12, 9'000'000'000, ship()};
    // Zero, a negative amount and a null ship, against the large amount and full ship above.
    const EndlessSaver::EndlessWorldData endlessNoShip{0, -1, std::nullopt};

    CampaignProgressSaver::CampaignData campaign;
    // The second level has no ship, so one list holds both a present and a null layout.
    campaign.levels =
        std::vector<CampaignProgressSaver::LevelData>{{ship(), 750, 2, 0}, {std::nullopt, 0, 5, 1}};
    campaign.preLevelStoriesWatched = std::vector<std::int32_t>{1, 3};
    campaign.fileName = "/data/campaign.save";
    CampaignProgressSaver::CampaignData noLists;
    noLists.levels.reset();
    noLists.preLevelStoriesWatched.reset();
    // Saved as a root of its own, not as a part of CampaignData, though its stored name is nested
    // in that class.
    CampaignProgressSaver::CampaignData::FastData fast;
    fast.dialoguesWatched = std::vector<std::string>{"intro", "Босс"};

    GradeTree::GradesData grades;
    // GradeLevels starts with 12 zeros, so 11 is the last valid index. An entry lost at the end
    // would show.
    grades.GradeLevels[1] = 3;
    grades.GradeLevels[11] = 7;
    BigShipUpgrades bigShip;
    bigShip.grades = {1, 0, 2, 9};
    ShuttleUpgrades shuttle;
    shuttle.grades = {0, 1, 2, 3, 4, 5, 6};

    // In stored order, since the names are compared as a sequence.
    const std::vector<std::string> generalMembers{"gradePoints", "saveInventory", "itemParts"};
    const std::vector<std::string> endlessMembers{"level", "money", "ship"};
    const std::vector<std::string> campaignMembers{"levels", "preLevelStoriesWatched",
                                                   "AdditionalData", "fileName"};
    return {
        caseOf("general", general, "GeneralSaver+GeneralData", generalMembers),
        caseOf("general, nothing in it", bare, "GeneralSaver+GeneralData", generalMembers),
        caseOf("endless", endless, "EndlessSaver+EndlessWorldData", endlessMembers),
        caseOf("endless, no ship", endlessNoShip, "EndlessSaver+EndlessWorldData", endlessMembers),
        caseOf("campaign", campaign, "CampaignProgressSaver+CampaignData", campaignMembers),
        caseOf("campaign, no lists", noLists, "CampaignProgressSaver+CampaignData",
               campaignMembers),
        caseOf("campaign dialogues", fast, "CampaignProgressSaver+CampaignData+FastData",
               {"dialoguesWatched"}),
        caseOf("grade tree", grades, "GradeTree.GradesData", {"GradeLevels"}),
        caseOf("cruiser upgrades", bigShip, "BigShipUpgrades", {"grades"}),
        caseOf("shuttle upgrades", shuttle, "ShuttleUpgrades", {"grades"}),
    };
}

// The kind is checked before the cast, so a null or a record of another kind fails the test with
// an exception and is never read as the wrong type.
const ClassObject& asClass(const Value& v) {
    const Object* o = v.object();
    if (!o || o->kind() != Object::Kind::Class) throw std::logic_error("not a class record");
    return *static_cast<const ClassObject*>(o);
}

const ArrayObject& asArray(const Value& v) {
    const Object* o = v.object();
    if (!o || o->kind() != Object::Kind::Array) throw std::logic_error("not an array record");
    return *static_cast<const ArrayObject*>(o);
}

std::vector<std::string> memberNames(const ClassObject& c) {
    std::vector<std::string> names;
    for (const Member& m : c.info->members) names.push_back(m.name);
    return names;
}

// Looks up the type the layout declares for a member, which may say less than the value it holds.
// An index outside the member list makes at() throw.
const MemberType& declared(const ClassObject& c, std::string_view member) {
    return c.info->members.at(static_cast<std::size_t>(c.info->indexOf(member))).type;
}

// The first element of a generic list member.
const ClassObject& firstOf(const ClassObject& owner, std::string_view list) {
    // Goes from the list record to its "_items" array and on to element 0. An empty list makes
    // at() throw.
    return asClass(asArray(*asClass(*owner.member(list)).member("_items")).elements.at(0));
}

TEST(StoredForms, RecordsComeBackEqualAndWriteTheSameBytes) {
    for (const RecordCase& c : records()) {
        SCOPED_TRACE(c.label);
        const auto bytes = c.write();
        // Writing, reading and writing again must give the same bytes, so the writer's order of
        // records may not depend on how the record was made.
        EXPECT_EQ(c.rewrite(bytes), bytes);
        // Parsed again as a plain graph, because a wrong class or member name used by both the
        // writer and the reader would pass the round trip unnoticed.
        const Graph g = read(bytes, c.label);
        const ClassObject& root = asClass(g.root);
        EXPECT_EQ(root.info->name, c.rootClass);
        EXPECT_EQ(root.info->library, kGameLibrary);
        EXPECT_EQ(memberNames(root), c.members);
    }
}

TEST(StoredForms, RecordsReadOnlyTheirOwnRoot) {
    // The two upgrade records both have one member called grades, so the class name is what sets
    // their layouts apart. Every reader must refuse a root that is not its own.
    const auto bytes = toBytes(BigShipUpgrades{});
    EXPECT_THROW(fromBytes<ShuttleUpgrades>(bytes, "campaignGrades.save"), FormatError);
    EXPECT_THROW(fromBytes<GradeTree::GradesData>(bytes, "upgrades.save"), FormatError);
}

TEST(StoredForms, NewRecordsHoldTheirDefaults) {
    // The lengths are part of the default: 12 grade levels, 4 cruiser grades and 7 shuttle grades,
    // all zero.
    EXPECT_EQ(GradeTree::GradesData{}.GradeLevels, std::vector<std::int32_t>(12, 0));
    EXPECT_EQ(BigShipUpgrades{}.grades, std::vector<std::int32_t>(4, 0));
    EXPECT_EQ(ShuttleUpgrades{}.grades, std::vector<std::int32_t>(7, 0));
    const GeneralSaver::GeneralData general;
    // The member is optional, so it equals an empty vector only when a list is present. A null
    // list would fail here.
    EXPECT_EQ(general.saveInventory, std::vector<Items::ItemReflector>{});
    // A new currency record is marked dirty, while the filled samples set that flag to false.
    EXPECT_EQ(general.itemParts, (Items::ItemParts{0, 0, 0, true}));
    const CampaignProgressSaver::CampaignData campaign;
    EXPECT_EQ(campaign.levels, std::vector<CampaignProgressSaver::LevelData>{});
    EXPECT_EQ(campaign.preLevelStoriesWatched, std::vector<std::int32_t>{});
    EXPECT_EQ(CampaignProgressSaver::CampaignData::FastData{}.dialoguesWatched,
              std::vector<std::string>{});
}

TEST(StoredForms, GeneralSaveNestsSnapshotsAndCurrencyUnderTheirNames) {
    GeneralSaver::GeneralData general;
    general.saveInventory = std::vector{stored_samples::gun(3)};
    const Graph g = read(toBytes(general), "general.save");
    const ClassObject& root = asClass(g.root);
    EXPECT_EQ(declared(root, "gradePoints"), MemberType::of(PrimitiveType::Int64));
    // The list is declared as a system class, but its name carries the element type along with the
    // game library that type belongs to.
    EXPECT_EQ(
        declared(root, "saveInventory"),
        MemberType::systemClass(listName("Items.ItemReflector, " + std::string(kGameLibrary))));

    const ClassObject& snapshot = firstOf(root, "saveInventory");
    EXPECT_EQ(memberNames(snapshot),
              (std::vector<std::string>{"fieldsValues", "actualType", "baseItemID"}));
    // Declared as an enumeration member of a class, the kind is a plain Int32. The same
    // enumeration held in value2 is boxed as a record.
    EXPECT_EQ(declared(snapshot, "actualType"), MemberType::of(PrimitiveType::Int32));
    const ClassObject& pair = firstOf(snapshot, "fieldsValues");
    // The pair's name spells out both type arguments, each with its own qualified name in
    // brackets. One changed character makes it another class to a reader.
    EXPECT_EQ(pair.info->name, "Common+ValuePair`2[[" +
                                   qualifiedName("System.Reflection.FieldInfo", "") + "],[" +
                                   qualifiedName("System.Object", "") + "]]");
    EXPECT_EQ(memberNames(pair), (std::vector<std::string>{"value1", "value2"}));
    // Declared as object because the kind changes from field to field: a number, an array or a
    // boxed enumeration.
    EXPECT_EQ(declared(pair, "value2"), MemberType::object());

    const ClassObject& parts = asClass(*root.member("itemParts"));
    EXPECT_EQ(parts.info->name, "Items.ItemParts");
    EXPECT_EQ(memberNames(parts),
              (std::vector<std::string>{"_gunParts", "_hullParts", "_gadgetParts", "IsDirty"}));
    EXPECT_EQ(declared(parts, "IsDirty"), MemberType::of(PrimitiveType::Boolean));
}

TEST(StoredForms, CampaignAndEndlessEmbedTheCruiserLayout) {
    CampaignProgressSaver::CampaignData campaign;
    campaign.levels = std::vector<CampaignProgressSaver::LevelData>{{ship(), 750, 2, 0}};
    const Graph c = read(toBytes(campaign), "campaign.save");
    const ClassObject& root = asClass(c.root);
    // The member is always part of the layout, even though it holds null here.
    EXPECT_EQ(declared(root, "AdditionalData"), MemberType::object());
    EXPECT_TRUE(root.member("AdditionalData")->isNull());
    // Int32 is qualified with the runtime's library, unlike the snapshots' element type, which
    // names the game's.
    EXPECT_EQ(declared(root, "preLevelStoriesWatched"),
              MemberType::systemClass(listName("System.Int32, " + std::string(kRuntimeLibrary))));
    const ClassObject& level = firstOf(root, "levels");
    EXPECT_EQ(level.info->name, "CampaignProgressSaver+LevelData");
    // The order matches the initializer above: ship, money 750, level 2, score 0.
    EXPECT_EQ(memberNames(level), (std::vector<std::string>{"ship", "money", "levelID", "score"}));
    EXPECT_EQ(declared(level, "money"), MemberType::of(PrimitiveType::Int64));
    // The stored class name differs from the C++ type ShipLayout::Ship. Files depend on the stored
    // one, so renaming the type must leave it alone.
    EXPECT_EQ(asClass(*level.member("ship")).info->name, "ShipSaver+Ship");

    const Graph e = read(toBytes(EndlessSaver::EndlessWorldData{4, 10, ship()}), "endless.save");
    const ClassObject& endless = asClass(e.root);
    EXPECT_EQ(declared(endless, "level"), MemberType::of(PrimitiveType::Int32));
    EXPECT_EQ(declared(endless, "money"), MemberType::of(PrimitiveType::Int64));
    // The ship is declared with its exact class and the game library, unlike AdditionalData, which
    // is declared as object.
    EXPECT_EQ(declared(endless, "ship"),
              MemberType::userClass("ShipSaver+Ship", std::string(kGameLibrary)));
    EXPECT_EQ(asClass(*endless.member("ship")).info->name, "ShipSaver+Ship");

    const Graph gr = read(toBytes(GradeTree::GradesData{}), "upgrades.save");
    // A bare array of numbers, not a list record, so there is no "_items" step between the member
    // and its elements.
    EXPECT_EQ(declared(asClass(gr.root), "GradeLevels"),
              MemberType::primitiveArray(PrimitiveType::Int32));
}

}  // namespace
