// The authored item archive and loot tables: the game's own files read cleanly and name every
// enemy kind's table, and each kind of mistake is reported at its line.

#include "shuttle/items/items_content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "combat/entity.h"
#include "enemies/enemy_kinds.h"
#include "item_fixture.h"
#include "platform/node.h"
#include "shuttle/items/loot.h"
#include "shuttle/items/loot_tables.h"

namespace {

using namespace Items;

// Points at the content folder in the source tree through a macro set by the build, so the working
// directory does not matter.
const std::string kContent = std::string(GC_SOURCE_DIR) + "/content";

TEST(ItemsContent, TheGamesArchiveAndLootTablesReadCleanly) {
    std::vector<std::string> errors;
    // The order matters: loot tables refer to items of the archive, and enemy kinds refer to the
    // tables. All three loaders add to one error list, so a single check covers them.
    const ItemsContent items = loadItemsContent(kContent, errors);
    const combat::LootTables tables = loadLootTables(kContent, items, errors);
    const auto kinds = enemy_content::loadEnemyKinds(kContent, errors, &tables);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Every enemy kind drops something.
    ASSERT_EQ(kinds.size(), 7u);
    for (const auto& kind : kinds) {
        ASSERT_TRUE(kind);
        // The ship itself, or for the boss its core part.
        std::vector<Entity*> entities;
        kind->prototype().getBehavioursInChildren<Entity>(entities, true);
        // One entity with loot is enough for a kind, since a boss has several parts and not each
        // of them must drop something.
        EXPECT_TRUE(std::any_of(entities.begin(), entities.end(), [](const Entity* e) {
            return !e->loot.empty();
        })) << kind->prototype().name();
    }

    // Indexed by the item's type, so the three kinds must have the values 0 to 2.
    int count[3] = {};
    for (const auto& item : items.items) {
        ASSERT_TRUE(item);
        ++count[static_cast<int>(item->type)];
        EXPECT_FALSE(item->title[0].empty() || item->title[1].empty()) << item->key;
        // The stats table is put in place of this tag; a description without it would have no spot
        // for the table.
        EXPECT_NE(item->description.find("<stats>"), std::string::npos) << item->key;
    }
    // Lower bounds, so the archive can grow without changing this test. The number of enemy kinds
    // above is exact and has to be updated with them.
    EXPECT_GE(count[static_cast<int>(ItemTypes::Guns)], 5);
    EXPECT_GE(count[static_cast<int>(ItemTypes::Hulls)], 3);
    EXPECT_GE(count[static_cast<int>(ItemTypes::Gadgets)], 4);
    EXPECT_EQ(items.rarityColors.size(), 5u);
    EXPECT_TRUE(items.pickup);
    EXPECT_GE(tables.size(), 7u);
    for (const auto& [name, table] : tables) {
        for (const auto& entry : table) EXPECT_TRUE(entry->item) << name;
    }
}

/// A small archive: one line per entry, so a mistake's line is the entry's.
std::string archive(const std::string& item, const std::string& defaults = "\"g\", \"h\"",
                    int rarities = 5) {
    // The expected lines in the tests depend on this layout: pickup on 2, the five rarities on 4
    // to 8, the three items on 11 to 13, and an extra item on 14. Without an extra item, the
    // default inventory opens on 15 and its entries start on 16. A line break added anywhere moves
    // all that follows.
    std::string text =
        "{\n\"pickup\": {\"lifeTime\": 10, \"followSpeed\": 2, \"scale\": 0.4, "
        "\"glowScale\": 1.5},\n\"rarities\": [\n";
    const char* names[] = {"Damaged", "Common", "Rare", "Epic", "Legendary"};
    for (int i = 0; i < rarities; ++i) {
        // The comma goes before each entry but the first, so the list stays valid JSON for any
        // number of rarities.
        text += std::string(i ? ",\n" : "") + "{\"rarity\": \"" + names[i] +
                "\", \"name\": {\"ru\": \"r\", \"en\": \"r\"}, \"color\": [1, 1, 1, 1]}";
    }
    text += "\n],\n\"items\": [\n";
    text +=
        "{\"key\": \"g\", \"type\": \"Guns\", \"name\": {\"ru\": \"a\", \"en\": \"a\"}, "
        "\"help\": \"items/pulse_blaster\", \"sprite\": \"dot\", \"price\": 5, \"rank\": 1, "
        "\"damage\": [1, 0, 0, 0, 0], \"mutatableDamage\": [1, 0, 0, 0, 0], \"fireRate\": 2, "
        "\"mutatableFireRate\": 1, \"bulletVelocity\": 5, \"mutatableBulletVelocity\": 1, "
        "\"rotationSpeed\": 90, \"mutatableRotationSpeed\": 0, \"range\": 5, "
        "\"mutatableRange\": 1, \"bulletLifeSpan\": 1, \"shotColor\": [1, 1, 1, 1]},\n";
    text +=
        "{\"key\": \"h\", \"type\": \"Hulls\", \"name\": {\"ru\": \"b\", \"en\": \"b\"}, "
        "\"help\": \"items/scout_hull\", \"sprite\": \"dot\", \"price\": 5, \"rank\": 1, "
        "\"maxHP\": 50, \"mutableMaxHP\": 10, \"maxSpeed\": 5, \"mutableMaxSpeed\": 1, "
        "\"acceleration\": 5, \"mutableAcceleration\": 1, \"angularSpeed\": 100, "
        "\"mutableAngularSpeed\": 0, \"gunSockets\": [[0, 0]], \"gadgetSockets\": []},\n";
    text +=
        "{\"key\": \"d\", \"type\": \"Gadgets\", \"name\": {\"ru\": \"c\", \"en\": \"c\"}, "
        "\"help\": \"items/magnet_gadget\", \"sprite\": \"dot\", \"price\": 5, \"rank\": 1}";
    if (!item.empty()) text += ",\n" + item;
    return text + "\n],\n\"defaultInventory\": [\n" + defaults + "\n]\n}\n";
}

TEST(ItemsContent, TheSmallArchiveReadsCleanly) {
    std::vector<std::string> errors;
    // The archive text is made up, but its help texts are looked up in the real content folder, so
    // the help names used in it must exist there.
    const ItemsContent items = parseItemsContent(archive(""), kContent, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(items.items.size(), 3u);
    EXPECT_EQ(items.defaultInventory.size(), 2u);
}

TEST(ItemsContent, MistakesAreReportedAtTheirLines) {
    // Each case holds a single mistake. An extra item is reported on 14 and a bad second default
    // entry on 17, while a missing hull belongs to the whole list and is reported where it opens,
    // on 15. With four rarities the later lines move up, but that report is given for the file's
    // first line.
    const struct {
        std::string text;
        const char* message;
        int line;
    } cases[] = {
        {archive(R"({"key": "x", "type": "Boots", "name": {"ru": "c", "en": "c"}, )"
                 R"("help": "items/magnet_gadget", "sprite": "dot", "price": 5, "rank": 1})"),
         "\"type\" must be Guns, Hulls or Gadgets", 14},
        {archive(R"({"key": "x", "type": "Gadgets", "name": {"ru": "c"}, )"
                 R"("help": "items/magnet_gadget", "sprite": "dot", "price": 5, "rank": 1})"),
         "\"name\" must hold a \"ru\" and an \"en\" text", 14},
        {archive(R"({"key": "x", "type": "Gadgets", "name": {"ru": "c", "en": "c"}, )"
                 R"("help": "items/magnet_gadget", "sprite": "no_such_shape", "price": 5, )"
                 R"("rank": 1})"),
         "no shape named \"no_such_shape\"", 14},
        {archive(R"({"key": "x", "type": "Gadgets", "name": {"ru": "c", "en": "c"}, )"
                 R"("help": "items/missing", "sprite": "dot", "price": 5, "rank": 1})"),
         "no help text help/items/missing.txt", 14},
        {archive(R"({"key": "x", "type": "Gadgets", "name": {"ru": "c", "en": "c"}, )"
                 R"("help": "items/magnet_gadget", "sprite": "dot", "price": 0, "rank": 1})"),
         "\"price\" must be 1 or more", 14},
        {archive(R"({"key": "g", "type": "Gadgets", "name": {"ru": "c", "en": "c"}, )"
                 R"("help": "items/magnet_gadget", "sprite": "dot", "price": 5, "rank": 1})"),
         "a second item with the key \"g\"", 14},
        {archive("", "\"h\",\n\"nothing\""), "the default inventory names no item", 17},
        {archive("", "\"h\",\n\"d\""), "the default inventory holds gun details and hulls only",
         17},
        {archive("", "\"g\""), "the default inventory needs a hull", 15},
        {archive("", "\"g\", \"h\"", 4), "\"rarities\" must list the five rarities", 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        parseItemsContent(c.text, kContent, errors);
        const std::string where = "items/items.json:" + std::to_string(c.line) + ": ";
        // Exactly one message is expected, so a mistake must not cause further reports about the
        // same entry.
        ASSERT_EQ(errors.size(), 1u) << c.message << (errors.empty() ? "" : ": " + errors[0]);
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a test for a prefix.
        EXPECT_EQ(errors[0].rfind(where, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

TEST(LootTables, EntriesNameArchiveItemsThatCanDrop) {
    std::vector<std::string> errors;
    const ItemsContent items = parseItemsContent(archive(""), kContent, errors);
    ASSERT_TRUE(errors.empty());
    const std::string text =
        "{\"loot\": [\n"
        "{\"table\": \"a\", \"item\": \"g\", \"dropChance\": 10},\n"
        "{\"table\": \"a\", \"item\": \"h\", \"dropChance\": 5, "
        "\"rarityChances\": [0, 0, 1, 1, 1]},\n"
        "{\"table\": \"b\", \"item\": \"nothing\", \"dropChance\": 5},\n"
        "{\"table\": \"b\", \"item\": \"d\", \"dropChance\": 5},\n"
        "{\"table\": \"b\", \"item\": \"g\", \"dropChance\": 5, "
        "\"rarityChances\": [0, 0, 0, 0, 0]},\n"
        "{\"table\": \"b\", \"item\": \"g\", \"dropChance\": -1}\n]}\n";
    const combat::LootTables tables = parseLootTables(text, items, errors);
    ASSERT_EQ(tables.count("a"), 1u);
    ASSERT_EQ(tables.at("a").size(), 2u);
    // The entry points at the archive's own item, not at a copy, so the addresses are equal.
    EXPECT_EQ(tables.at("a")[0]->item, items.find("g"));
    // The flag follows from whether the entry lists rarity chances of its own.
    EXPECT_FALSE(tables.at("a")[0]->overrideRarityChances);
    EXPECT_TRUE(tables.at("a")[1]->overrideRarityChances);
    // None of its entries was accepted, so the table is absent and not merely empty. Code that
    // looks up a table by name has to expect that.
    EXPECT_EQ(tables.count("b"), 0u);
    const std::vector<std::string> expected = {
        "loot/tables.json:4: no item \"nothing\" in the archive",
        "loot/tables.json:5: gadgets cannot drop: they have no mutation",
        "loot/tables.json:6: \"rarityChances\" must be zero or more, not all zero",
        "loot/tables.json:7: \"dropChance\" must be zero or more"};
    // Compares the whole list in order: a bad entry does not stop the reading of those after it.
    // This works because the error list was still empty after the archive was parsed.
    EXPECT_EQ(errors, expected);
}

}  // namespace
