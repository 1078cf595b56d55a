// Files as the format's other writers make them: enumerations boxed as records, one object
// shared by several members; and a dump that tells NaN and infinities from null.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graph_json.h"
#include "persistence/nrbf/reader.h"
#include "persistence/nrbf/writer.h"
#include "persistence/settings.h"
#include "persistence/stored/campaign_data.h"
#include "persistence/stored/general_data.h"
#include "stored/samples.h"

namespace {

namespace cps = CampaignProgressSaver;

// The one member an enumeration's record is expected to have. The tests pass it once, twice or
// replaced by another name to build good and bad shapes.
const nrbf::Member kValue{"value__", nrbf::MemberType::of(nrbf::PrimitiveType::Int32)};

// Makes o's member hold a record of enumClass with these members, declared as that class, the
// way other writers store an enumeration.
void boxEnum(nrbf::Graph& g, nrbf::ClassObject& o, const std::string& member,
             const std::string& enumClass, std::vector<nrbf::Member> members, std::int32_t value) {
    // The layout is copied before it is changed, because other objects may point to the same
    // ClassInfo. Editing it in place would change their declared member type too, while their
    // values stayed plain numbers.
    auto declared = std::make_shared<nrbf::ClassInfo>(*o.info);
    const std::string library(nrbf::kGameLibrary);
    // The declared type has to change together with the value set at the end. Otherwise the layout
    // would still promise an Int32 where a record now stands.
    declared->members[static_cast<std::size_t>(declared->indexOf(member))].type =
        nrbf::MemberType::userClass(enumClass, library);
    o.info = declared;
    auto info = std::make_shared<nrbf::ClassInfo>();
    info->name = enumClass;
    info->library = library;
    info->members = std::move(members);
    nrbf::ClassObject* boxed = g.makeClass(info);
    // Every member gets the same value, so a record with two members is at odds with the expected
    // shape only, not with the number it carries.
    for (auto& v : boxed->values) v = value;
    *o.member(member) = boxed;
}

// Language's stored value 1 is Eng, while a new Settings holds Rus, so a reader that skipped the
// record could not pass by leaving the default.
nrbf::Graph settingsWithBoxedLanguage(std::vector<nrbf::Member> members) {
    nrbf::Graph g = nrbf::toGraph(Settings{});
    boxEnum(g, *static_cast<nrbf::ClassObject*>(g.root), "language", "Language", std::move(members),
            1);
    return g;
}

// The cast is unchecked: o must have a member of that name, and it must hold a class record.
nrbf::ClassObject* member(const nrbf::ClassObject* o, std::string_view name) {
    return static_cast<nrbf::ClassObject*>(o->member(name)->object());
}

// Goes through real bytes, so the altered graph meets the same reader as a file would.
template <class T>
T reread(const nrbf::Graph& g) {
    return nrbf::fromBytes<T>(nrbf::write(g), "test");
}

TEST(EnumRecords, AreReadAsTheirValue) {
    EXPECT_EQ(reread<Settings>(settingsWithBoxedLanguage({kValue})).language, Language::Eng);

    GeneralSaver::GeneralData general;
    general.saveInventory->push_back(stored_samples::gun(3));
    general.saveInventory->push_back(stored_samples::hull(4));
    nrbf::Graph g = nrbf::toGraph(general);
    // The second snapshot's kind, inside the inventory list's store.
    const auto* store = static_cast<const nrbf::ArrayObject*>(
        member(static_cast<nrbf::ClassObject*>(g.root), "saveInventory")
            ->member("_items")
            ->object());
    // Element 1 is the hull, whose kind is stored as 2. Only this snapshot is altered, so the list
    // then holds two snapshots of one class with different layouts.
    auto* snapshot = static_cast<nrbf::ClassObject*>(store->elements[1].object());
    boxEnum(g, *snapshot, "actualType", "Items.ItemTypes", {kValue}, 2);
    EXPECT_EQ(reread<GeneralSaver::GeneralData>(g), general);
}

TEST(EnumRecords, OfAnotherShapeAreStillRejected) {
    // Differs from kValue in its name alone.
    const nrbf::Member other{"value", nrbf::MemberType::of(nrbf::PrimitiveType::Int32)};
    EXPECT_THROW(reread<Settings>(settingsWithBoxedLanguage({other})), nrbf::FormatError);
    EXPECT_THROW(reread<Settings>(settingsWithBoxedLanguage({kValue, kValue})), nrbf::FormatError);
}

TEST(SharedLayouts, AreWrittenOnceAndReadBackWhole) {
    cps::CampaignData campaign;
    for (int id = 1; id <= 130; ++id) {
        // Money and level number differ in each entry, while the ship is equal in all 130, so only
        // the layout can be shared.
        campaign.levels->push_back({stored_samples::ship(), 100 * id, id, 0});
    }
    const auto bytes = nrbf::toBytes(campaign);
    std::printf("130 levels sharing one layout: %zu bytes\n", bytes.size());
    // 8000 bytes over 130 levels leaves about 61 bytes for each, with everything else in the file
    // counted in.
    EXPECT_LT(bytes.size(), 8000u);
    EXPECT_EQ(nrbf::fromBytes<cps::CampaignData>(bytes, "test"), campaign);

    // A layout that differs in one turn stays its own.
    (*campaign.levels)[7].ship->blocks->at(1).rotation = 90;
    // The eighth level's second block now has rotation 90 in place of 270. A writer that still
    // took this ship for the shared one would bring back 270 here, or 90 in the other levels.
    EXPECT_EQ(nrbf::fromBytes<cps::CampaignData>(nrbf::toBytes(campaign), "test"), campaign);
}

TEST(SaveDumpJson, TellsNaNAndInfinitiesFromNull) {
    Settings s;
    // JSON has no number for these three values and the library prints them as null, so the dump
    // wraps each in an object with a "$float" text.
    s.GlobalVolume = std::numeric_limits<float>::quiet_NaN();
    s.MusicVolume = std::numeric_limits<float>::infinity();
    s.SFXVolume = -std::numeric_limits<float>::infinity();
    const auto j = save_dump::toJson(nrbf::toGraph(s));
    EXPECT_EQ(j["GlobalVolume"]["$float"], "NaN");
    EXPECT_EQ(j["MusicVolume"]["$float"], "Infinity");
    EXPECT_EQ(j["SFXVolume"]["$float"], "-Infinity");

    const auto campaign = save_dump::toJson(nrbf::toGraph(cps::CampaignData{}));
    EXPECT_TRUE(campaign["AdditionalData"].is_null());
}

}  // namespace
