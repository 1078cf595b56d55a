// The authored block set: the shipped content loads clean and builds working blocks and wires,
// and a damaged catalog reports each bad entry at its line while the good ones stay.

#include "cruiser/catalog/block_catalog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "../cruiser_fixture.h"
#include "combat/turrets/gun.h"
#include "core/common_text.h"
#include "cruiser/build/build_item.h"
#include "cruiser/mother_block.h"
#include "cruiser/power_block.h"
#include "energy/junction_box.h"
#include "energy/lightning.h"
#include "energy/power_station.h"
#include "energy/wire.h"
#include "energy/wire_connection.h"
#include "help/simple_help_box.h"
#include "platform/physics/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace {

namespace fs = std::filesystem;
using catalog::CatalogEntry;
using Json = nlohmann::json;

// Root folder of the shipped content. The loader under test and the raw JSON reads both start
// here, so the two sides of a comparison come from the same files.
const std::string kContent = std::string(GC_SOURCE_DIR) + "/content";

// A file that cannot be opened gives an empty string here rather than an error. Parsing that
// string as JSON then throws, so a missing content file still fails the test.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Ends every element with a newline, the last one too, so element k of the vector becomes line k +
// 1 of the text. The damaged catalogs below rely on that to predict line numbers.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// Searches the blocks first, then the wires, and returns null when neither has the key. The
// pointer leads into the catalog's own list, so it must not outlive the catalog. Callers that
// dereference the result at once need the key to exist in the shipped content.
const CatalogEntry* byKey(const catalog::BlockCatalog& c, std::string_view key) {
    for (const auto* list : {&c.blocks, &c.wires}) {
        for (const CatalogEntry& e : *list) {
            if (e.key == key) return &e;
        }
    }
    return nullptr;
}

// Holds the shipped content twice, once as the loader built it and once as plain JSON. Tests can
// then compare built blocks with the authored numbers without repeating those numbers in C++.
class RealCatalogTest : public cruiser_testing::CruiserTest {
  protected:
    std::vector<std::string> problems;
    catalog::BlockCatalog cat;
    Json raw;

    // Runs before every test, so each one gets a freshly loaded catalog. A new override must keep
    // the base call first, ahead of the loading.
    void SetUp() override {
        CruiserTest::SetUp();
        cat = catalog::loadBlockCatalog(kContent, problems);
        raw = Json::parse(readFile(kContent + "/blocks/blocks.json"));
    }

    // Puts a live copy of the entry's prefab into the active scene at the given cell and returns
    // the Block on its root node. Callers run a frame before they examine the result or wire it
    // up.
    Block* build(const CatalogEntry& e, Vector2Int cell) {
        // Each call creates its own parent node, so two blocks built here are siblings by position
        // on the grid and not by sharing a parent.
        platform::Node* made = e.prefab->instantiate(engine.activeScene().createNode("Ship"),
                                                     Common::CellToWorld(cell), 0);
        return made->getBehaviour<Block>();
    }
};

TEST_F(RealCatalogTest, LoadsCleanWithEveryKindAndAnAffordableStarterNetwork) {
    EXPECT_TRUE(problems.empty()) << joined(problems);
    ASSERT_NE(cat.core(), nullptr);
    EXPECT_EQ(cat.core()->prefab->prototype().name(), "MotherBlock");
    EXPECT_NE(cat.core()->prefab->prototype().getBehaviour<MotherBlock>(), nullptr);

    // Collects the type names of blocks and of their power nodes in one set. Stations and junction
    // boxes are plain Blocks that differ by their node, so block names alone would not show them.
    std::set<std::string> kinds;
    for (const CatalogEntry& e : cat.blocks) {
        kinds.insert(std::string(e.prefab->prototype().getBehaviour<Block>()->typeName()));
        if (const PowerNode* n = e.prefab->prototype().getBehaviour<PowerNode>()) {
            kinds.insert(std::string(n->typeName()));
        }
        // A turret is recognised by the Gun it carries and not by its ID, which makes the range
        // check below a real test of the ID.
        const bool turret = e.prefab->prototype().getBehaviourInChildren<Gun>(true) != nullptr;
        // The conditional binds last: a turret needs 100..199, anything else needs the core's ID
        // or 1..98. A plain block with ID 150 fails, and so does a gun with ID 50.
        EXPECT_TRUE(turret ? e.id >= 100 && e.id <= 199
                           : e.id == catalog::kCoreId || (e.id >= 1 && e.id < 99))
            << e.key;
        EXPECT_NE(e.preview, nullptr) << e.key;
    }
    // The help page's title is the name on the menu button, in both languages.
    auto* help = engine.activeScene().createNode("Help")->addBehaviour<SimpleHelp::SimpleHelpBox>();
    // Both the help title and the entry's name are looked up again after each switch, so a title
    // that matches in one language only is caught.
    for (const Language language : {Language::Rus, Language::Eng}) {
        Common::SetLanguage(language);
        for (const auto* list : {&cat.blocks, &cat.wires}) {
            for (const CatalogEntry& e : *list) {
                EXPECT_EQ(help->GetNameByDescription(e.helpText), e.name.Text()) << e.key;
            }
        }
    }
    // The language is set for the whole program, and the loop ends on English, so it is put back
    // by hand.
    Common::SetLanguage(Language::Rus);
    for (const char* kind :
         {"MotherBlock", "Block", "PowerBlock", "PowerNode", "PowerStation", "JunctionBox"}) {
        EXPECT_TRUE(kinds.count(kind)) << kind;
    }
    ASSERT_GE(cat.wires.size(), 2u);
    // A set drops repeats, so its size equals the number of wires just when no two kinds share a
    // rate. Rates of 4, 4 and 8 would leave two values for three wires.
    std::set<int> rates;
    for (const CatalogEntry& w : cat.wires) {
        rates.insert(w.prefab->prototype().getBehaviourInChildren<Wire>(true)->nrgPerSec);
    }
    EXPECT_EQ(rates.size(), cat.wires.size()) << "every wire kind carries its own rate";

    // One station, a junction box, a battery, three light armour and two copper wires.
    int starter = 0;
    // Adds price times count for each part of the network. A key missing from the content stops
    // the test at the assertion, before the null entry would be read.
    for (auto [key, count] : std::vector<std::pair<const char*, int>>{{"power_station", 1},
                                                                      {"junction_box", 1},
                                                                      {"battery", 1},
                                                                      {"light_armour", 3},
                                                                      {"wire_copper", 2}}) {
        const CatalogEntry* e = byKey(cat, key);
        ASSERT_NE(e, nullptr) << key;
        starter += e->price * count;
    }
    // With 400 to start with, a limit of 320 leaves the player at least 80 after buying the whole
    // network.
    EXPECT_LE(starter, 320) << "the 400 starting money must leave room to spare";
}

TEST_F(RealCatalogTest, EveryBlockStartsWithItsAuthoredValues) {
    Vector2Int cell{20, 20};
    // Walks the raw JSON and not the loaded catalog, so an entry the loader dropped shows up as a
    // failed lookup instead of being passed over.
    for (const Json& j : raw["blocks"]) {
        SCOPED_TRACE(j["key"].get<std::string>());
        const CatalogEntry* e = cat.find(j["id"].get<int>());
        ASSERT_NE(e, nullptr);
        Block* block = build(*e, cell);
        frames(1);
        ASSERT_NE(block, nullptr);
        // These three kinds are expected to report plain Block, since their special part sits in a
        // separate behaviour: a power node or a gun. Other kinds must report the very name written
        // in the JSON.
        EXPECT_EQ(block->typeName(),
                  j["kind"] == "PowerStation" || j["kind"] == "JunctionBox" || j["kind"] == "Turret"
                      ? "Block"
                      : j["kind"].get<std::string>());
        EXPECT_EQ(block->def.ID, j["id"].get<int>());
        EXPECT_EQ(block->def.size, (Vector2Int{j["size"][0].get<int>(), j["size"][1].get<int>()}));
        EXPECT_EQ(block->state->coordinate, cell);
        EXPECT_TRUE(block->Player);
        EXPECT_FLOAT_EQ(block->Health(), j["health"].get<float>());
        EXPECT_FLOAT_EQ(block->MaxHealth, j["health"].get<float>());
        EXPECT_FLOAT_EQ(block->Armor, j["armor"].get<float>());
        EXPECT_EQ(block->resists, j["resists"].get<std::vector<float>>());
        EXPECT_EQ(block->def.howToSearchTouchingBlocks,
                  catalog::searchTypeByName(j["search"].get<std::string>()));
        EXPECT_EQ(block->description, e->helpText);
        EXPECT_TRUE(cruiser_testing::CruiserTest::listed(block));

        // The picture and the collider cover the whole footprint.
        const glm::vec2 extent{static_cast<float>(block->def.size.x),
                               static_cast<float>(block->def.size.y)};
        ASSERT_NE(block->SpriteRend.get(), nullptr);
        EXPECT_EQ(block->SpriteRend->size, extent);
        const auto corners = block->SpriteRend->worldCorners();
        const glm::vec3 origin = Common::CellToWorld(cell);
        // The cell's world position is its centre, so the left edge lies half a unit to its left.
        // The footprint grows right and up from there: a block two cells high has its top edge at
        // origin.y - 0.5 + 2, or 1.5 above the centre.
        EXPECT_NEAR(corners[0].x, origin.x - 0.5f, 1e-4);
        EXPECT_NEAR(corners[2].y, origin.y - 0.5f + extent.y, 1e-4);
        const auto* box = block->node()->getBehaviour<platform::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size(), extent);

        PowerNode* node = block->powerNode.get();
        // The "energy" section alone decides whether a power node is expected. A block without the
        // section must have none, not one with zero capacity.
        if (!j.contains("energy")) {
            EXPECT_EQ(node, nullptr);
        } else {
            ASSERT_NE(node, nullptr);
            EXPECT_FLOAT_EQ(node->maxEnergy, j["energy"]["max"].get<float>());
            EXPECT_FLOAT_EQ(node->Energy(), j["energy"]["start"].get<float>());
            EXPECT_EQ(node->thisCell, cell);
            EXPECT_EQ(node->size, block->def.size);
            // The node's real type picks the extra checks. A plain power node matches neither cast
            // and is done after the common fields.
            if (auto* station = dynamic_cast<PowerStation*>(node)) {
                EXPECT_FLOAT_EQ(station->energyPerSecond, j["energy"]["perSecond"].get<float>());
            }
            // The wireless rate is optional in the JSON, so it is compared only where an author
            // wrote it.
            if (auto* box2 = dynamic_cast<JunctionBox*>(node);
                box2 && j["energy"].contains("wireless")) {
                EXPECT_FLOAT_EQ(box2->WirelessEnergyPerSec, j["energy"]["wireless"].get<float>());
            }
        }
        // Blocks stand in one row with their left cells four apart, at x = 20, 24, 28 and so on.
        // Footprints up to four cells wide therefore do not overlap; a wider block would need a
        // larger step.
        cell.x += 4;
    }
    // The first entry of the JSON was built at this cell, so the check also requires the core to
    // come first in blocks.json.
    EXPECT_EQ(cruiser::occupancyMap().Get({20, 20}), catalog::kCoreId);
}

TEST_F(RealCatalogTest, HelpTablesShowTheCatalogsOwnNumbers) {
    // Formats the authored number for display before the search, because the help text holds the
    // rounded form and not the JSON spelling.
    auto value = [](const Json& j, const char* field) {
        return Common::RoundToString(j[field].get<float>(), 2, true);
    };
    for (const Json& j : raw["blocks"]) {
        SCOPED_TRACE(j["key"].get<std::string>());
        const std::string& help = cat.find(j["id"].get<int>())->helpText;
        // The loader leaves a placeholder it does not know in the text, braces included, so one
        // leftover brace is enough to reveal it.
        EXPECT_EQ(help.find('{'), std::string::npos) << "every placeholder is filled";
        // The help text holds both languages in a single string, which is why the English and the
        // Russian row are searched in the same place whatever language is set.
        EXPECT_NE(help.find("Health " + value(j, "health")), std::string::npos);
        EXPECT_NE(help.find("Прочность " + value(j, "health")), std::string::npos);
        // Entries with a price of zero are not required to show a price row.
        if (j["price"].get<int>() > 0) {
            EXPECT_NE(help.find("Price " + value(j, "price")), std::string::npos);
        }
        if (j["kind"] == "PowerBlock") {
            EXPECT_NE(help.find("Capacity " + value(j["energy"], "max")), std::string::npos);
        }
    }
    for (const Json& j : raw["wires"]) {
        const std::string& help = cat.find(j["id"].get<int>())->helpText;
        EXPECT_NE(help.find("carries " + value(j, "energyPerSecond") + " units"), std::string::npos)
            << help;
    }
}

TEST_F(RealCatalogTest, BlocksTakeTheEffectsTheyNameFromTheEffectsFile) {
    const Json effects = Json::parse(readFile(kContent + "/effects/effects.json"));
    // Looks a name up within one list of the effects file and returns a copy. An unknown name
    // gives a null value, and reading a field from that throws, so a bad reference fails the test
    // instead of comparing against defaults.
    auto named = [&](const char* list, const std::string& name) {
        for (const Json& e : effects[list]) {
            if (e["name"] == name) return e;
        }
        return Json();
    };
    auto color = [](const Json& c) {
        return glm::vec4{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                         c[3].get<float>()};
    };
    for (const Json& j : raw["blocks"]) {
        SCOPED_TRACE(j["key"].get<std::string>());
        // Examines the prefab's prototype and builds nothing in the scene: the effects must
        // already be attached when loading ends.
        const Block* block =
            cat.find(j["id"].get<int>())->prefab->prototype().getBehaviour<Block>();
        ASSERT_TRUE(j.contains("deathEffect")) << "every block leaves sparks";
        ASSERT_NE(block->Explosion, nullptr);
        const Json sparks = named("sparks", j["deathEffect"]);
        const auto* burst =
            block->Explosion->prototype().getBehaviourInChildren<platform::ParticleSystem>(true);
        ASSERT_NE(burst, nullptr);
        // Sparks fly faster from bigger blocks, in proportion to the longer side. For a 2x1 block
        // the factor is 2, so an authored top speed of 3 must arrive as 6.
        const float scale = static_cast<float>(std::max(block->def.size.x, block->def.size.y));
        EXPECT_FLOAT_EQ(burst->startSpeed.max, sparks["speed"][1].get<float>() * scale);
        EXPECT_EQ(burst->startColor, color(sparks["startColor"]));
        if (const auto* battery = dynamic_cast<const PowerBlock*>(block)) {
            const Json tint = named("tints", j["tint"]);
            EXPECT_TRUE(battery->powerDef.UseColorTint);
            EXPECT_EQ(battery->powerDef.EmptyColor, color(tint["empty"]));
            EXPECT_EQ(battery->powerDef.FullColor, color(tint["full"]));
        }
        if (const auto* box = block->node()->getBehaviour<JunctionBox>()) {
            ASSERT_NE(box->Lightning, nullptr);
            EXPECT_EQ(box->Lightning->prototype().getBehaviour<Lightning>()->LineCount,
                      named("arcs", j["arc"])["lines"].get<int>());
        }
    }
}

TEST_F(RealCatalogTest, AStationFillsABatteryThroughEachWireKindWithinSeconds) {
    for (const CatalogEntry& kind : cat.wires) {
        SCOPED_TRACE(kind.key);
        // The index comes from the entry's address, so the loop variable must stay a reference
        // into the vector. The third kind has index 2 and gets row 10 + 4 * 2 = 18, clear of the
        // pairs built before it.
        const int row = 10 + 4 * static_cast<int>(&kind - cat.wires.data());
        Block* station = build(*byKey(cat, "power_station"), {10, row});
        Block* battery = build(*byKey(cat, "battery"), {13, row});
        frames(1);
        // The wire is created without a parent and then handed to the connection. Its Wire
        // behaviour is searched for in the children, while the line renderer is expected on the
        // root node.
        platform::Node* made = kind.prefab->instantiate(nullptr, {0, 0, 0}, 0);
        Wire* wire = made->getBehaviourInChildren<Wire>(true);
        ASSERT_NE(wire, nullptr);
        EXPECT_EQ(wire->WireBlockID, kind.id);
        EXPECT_NE(made->getBehaviour<platform::LineRenderer>(), nullptr);
        ASSERT_NE(WireConnection::Create(station->powerNode.get(), battery->powerNode.get(),
                                         static_cast<float>(wire->nrgPerSec), made, wire, true),
                  nullptr);
        // Thirty steps for 3 seconds means 0.1 s a step. The energy simulation is stepped
        // directly, so the result does not depend on how many frames run.
        for (int step = 0; step < 30; ++step) EnergyManager::Step();  // 3 s of game time
        EXPECT_GE(battery->powerNode->Energy(), 10.0f) << "a tenth full after 3 s";
    }
}

TEST_F(RealCatalogTest, AJunctionBoxPassesWiredEnergyOnToItsNeighbourWithoutAWire) {
    // The station is two cells wide and fills x = 10 and 11, which leaves x = 12 empty before the
    // box at 13. Only the wire joins those two, while the battery at 14 touches the box and gets
    // no wire. Energy arriving there shows the box passing it on.
    Block* station = build(*byKey(cat, "power_station"), {10, 10});
    Block* box = build(*byKey(cat, "junction_box"), {13, 10});
    Block* battery = build(*byKey(cat, "battery"), {14, 10});
    frames(1);
    const CatalogEntry& copper = *byKey(cat, "wire_copper");
    platform::Node* made = copper.prefab->instantiate(nullptr, {0, 0, 0}, 0);
    Wire* wire = made->getBehaviourInChildren<Wire>(true);
    ASSERT_NE(WireConnection::Create(station->powerNode.get(), box->powerNode.get(),
                                     static_cast<float>(wire->nrgPerSec), made, wire, true),
              nullptr);
    for (int step = 0; step < 30; ++step) EnergyManager::Step();
    EXPECT_GE(battery->powerNode->Energy(), 5.0f);
    const auto* junction = dynamic_cast<const JunctionBox*>(box->powerNode.get());
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(junction->lightnings.size(), 1u) << "one arc towards the battery";
}

// One item takes a block and then a wire, so the second half also proves that a new entry clears
// what the previous one left behind, such as the preview and the search patterns.
TEST_F(RealCatalogTest, ApplyToBuildItemCopiesTheEntry) {
    const CatalogEntry& station = *byKey(cat, "power_station");
    const CatalogEntry& wire = *byKey(cat, "wire_copper");
    BuildItem* item = engine.activeScene().createNode("Button")->addBehaviour<BuildItem>();
    catalog::applyToBuildItem(station, *item);
    EXPECT_EQ(item->prefab, station.prefab);
    EXPECT_EQ(item->previewPrefab, station.preview);
    EXPECT_EQ(item->price, station.price);
    EXPECT_EQ(item->ID, station.id);
    EXPECT_EQ(item->size, (Vector2Int{2, 2}));
    EXPECT_FALSE(item->isWire);
    ASSERT_EQ(item->searchType.size(), 1u);
    EXPECT_EQ(item->searchType, station.searchType);
    EXPECT_EQ(item->neededBlocks, station.neededBlocks);
    // The station may be placed against the core, so the core's ID must be in its first
    // requirement.
    EXPECT_TRUE(item->neededBlocks[0].Contains(catalog::kCoreId));

    catalog::applyToBuildItem(wire, *item);
    EXPECT_TRUE(item->isWire);
    EXPECT_EQ(item->ID, wire.id);
    // The item still held the station's preview from the first call; a wire has to overwrite it
    // with null and not skip the field.
    EXPECT_EQ(item->previewPrefab, nullptr);
    EXPECT_TRUE(item->searchType.empty());
}

// --- a damaged catalog ----------------------------------------------------------------------

class DamagedCatalogTest : public cruiser_testing::CruiserTest {
  protected:
    // Root of a throwaway content tree, laid out like the shipped one. It is passed to the loader
    // in place of the real content folder.
    fs::path dir;

    void SetUp() override {
        CruiserTest::SetUp();
        // CTest runs tests in parallel processes: each needs a folder of its own.
        dir = fs::temp_directory_path() / ("gc_catalog_" + std::to_string(getpid()));
        // Process IDs are reused, so a run that died before cleaning up may have left a folder of
        // the same name. Its old files would change which problems are reported.
        fs::remove_all(dir);
        fs::create_directories(dir / "blocks");
        fs::create_directories(dir / "help" / "blocks");
    }
    void TearDown() override {
        fs::remove_all(dir);
        CruiserTest::TearDown();
    }
    // The path is relative to the test's folder, whose subfolders must exist already, since
    // opening a file does not create them. Existing text is replaced. The temporary stream closes
    // at the end of the statement, so the loader can read the file straight away.
    void write(const fs::path& file, const std::string& text) {
        std::ofstream(dir / file, std::ios::binary) << text;
    }
    // Writes the smallest help text the loader accepts, with a section for each language. An entry
    // without such a file is rejected, so tests call this for every entry that should fail for
    // some other reason or not at all.
    void help(const std::string& key) {
        write(fs::path("help") / "blocks" / (key + ".txt"),
              "<ru>\n" + key + "\n</ru>\n<en>\n" + key + "\n</en>\n");
    }
};

// Returns a valid entry on a single line, so its place in the vector gives its line number. The
// extra text must begin with a comma and goes last. A field repeated there replaces the default,
// because the parser keeps the later value: adding a size of [2, 2] after [1, 1] yields a 2x2
// block.
std::string block(const std::string& key, int id, const std::string& extra = "",
                  const std::string& kind = "Block") {
    return R"({"key": ")" + key + R"(", "id": )" + std::to_string(id) + R"(, "kind": ")" + kind +
           R"(", "page": 0, "price": 5, "size": [1, 1], "search": "Cross3x3", "requires": [], )"
           R"("health": 10, "armor": 0, "resists": [0, 0, 0, 0, 0], "sprite": "block_armor", )"
           R"("name": {"ru": "r", "en": "e"})" +
           extra + "}";
}

// Every bad entry breaks one rule and is sound otherwise, so it should add exactly one problem.
// Thirteen bad blocks and two bad wires make the fifteen expected lines.
TEST_F(DamagedCatalogTest, EachBadEntryIsReportedAtItsLineAndSkipped) {
    // One entry per line, so an entry's line is its place in the file.
    const std::vector<std::string> lines{
        R"({"blocks": [)",
        block("core", 99, "", "MotherBlock") + ",",                                   // 2
        block("plate", 1) + ",",                                                      // 3
        block("twin", 1) + ",",                                                       // 4
        block("ghost", 2, R"(, "sprite": "no_such_sprite")") + ",",                   // 5
        block("mute", 3) + ",",                                                       // 6
        block("odd", 4, "", "Turret") + ",",                                          // 7
        block("wrongpattern", 5, R"(, "search": "Zigzag")") + ",",                    // 8
        block("bighead", 6, R"(, "size": [2, 2])") + ",",                             // 9
        block("soft", 7, R"(, "health": "lots")") + ",",                              // 10
        block("fake99", 99) + ",",                                                    // 11
        block("tower", 150) + ",",                                                    // 12
        block("drybattery", 8, "", "PowerBlock") + ",",                               // 13
        R"(  {"key": "noprice", "id": 9, "kind": "Block", "page": 0,)",               // 14
        R"(   "size": [1, 1], "search": "Cross3x3", "requires": [], "health": 10,)",  // 15
        R"(   "armor": 0, "resists": [0, 0, 0, 0, 0], "sprite": "block_armor",)",     // 16
        R"(   "name": {"ru": "r", "en": "e"}},)",                                     // 17
        R"(  7,)",                                                                    // 18
        block("halfhelp", 10) + "",                                                   // 19
        R"(], "wires": [)",
        R"({"key": "cable", "id": 201, "page": 1, "price": 3, "energyPerSecond": 4, "color": "#ff8800", "width": 0.1, "sprite": "block_armor", "name": {"ru": "r", "en": "e"}},)",
        R"({"key": "lowcable", "id": 50, "page": 1, "price": 3, "energyPerSecond": 4, "color": "#ff8800", "width": 0.1, "sprite": "block_armor", "name": {"ru": "r", "en": "e"}},)",
        R"({"key": "pinkcable", "id": 202, "page": 1, "price": 3, "energyPerSecond": 4, "color": "pink", "width": 0.1, "sprite": "block_armor", "name": {"ru": "r", "en": "e"}})",
        R"(]})",
    };
    write("blocks/blocks.json", joined(lines));
    // The key "mute" is left out on purpose, as its missing help file is the fault being tested.
    // The rest get a help text so that no second problem hides the intended one.
    for (const char* key :
         {"core", "plate", "twin", "ghost", "odd", "wrongpattern", "bighead", "soft", "fake99",
          "tower", "drybattery", "noprice", "cable", "lowcable", "pinkcable"}) {
        help(key);
    }
    write("help/blocks/halfhelp.txt", "<ru>\nno english here\n</ru>\n");

    std::vector<std::string> problems;
    const catalog::BlockCatalog cat = catalog::loadBlockCatalog(dir.string(), problems);

    const std::vector<std::pair<int, std::string>> expected{
        {4, "twin: duplicate ID 1"},
        {5, "unknown sprite \"no_such_sprite\""},
        {6, "help text help/blocks/mute.txt is missing"},
        {7, "turret IDs are 100..199"},
        {8, "unknown search type \"Zigzag\""},
        {9, "search type Cross3x3 does not fit a 2x2 footprint"},
        {10, "\"health\" must be a number"},
        {11, "ID 99 belongs to the core block"},
        {12, "IDs 100..199 belong to turrets"},
        {13, "missing \"energy\""},
        {14, "missing \"price\""},
        {18, "an entry must be an object"},
        {19, "help/blocks/halfhelp.txt has no <en>"},
        {22, "wire ID 50 is below 200"},
        {23, "\"color\" must be"},
    };
    // Stops here on a wrong count, because the loop below indexes both lists with the same k.
    ASSERT_EQ(problems.size(), expected.size()) << joined(problems);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const std::string prefix = "blocks.json:" + std::to_string(expected[k].first) + ": ";
        EXPECT_EQ(problems[k].rfind(prefix, 0), 0u) << problems[k];
        EXPECT_NE(problems[k].find(expected[k].second), std::string::npos) << problems[k];
    }

    std::vector<std::string> kept;
    for (const CatalogEntry& e : cat.blocks) kept.push_back(e.key);
    for (const CatalogEntry& e : cat.wires) kept.push_back(e.key);
    EXPECT_EQ(kept, (std::vector<std::string>{"core", "plate", "cable"}));
    // The first entry to claim an ID keeps it: the later twin is dropped and does not replace the
    // plate.
    EXPECT_EQ(cat.find(1)->key, "plate");
}

TEST_F(DamagedCatalogTest, BadEffectsAndUnknownEffectNamesAreReportedAtTheirLines) {
    // The other tests have no effects folder and expect no complaint about it, so the effects file
    // is optional as long as no block names an effect.
    fs::create_directories(dir / "effects");
    write(
        "effects/effects.json",
        joined({
            R"({"sparks": [)",
            R"(  {"name": "puff", "sprite": "dot", "duration": 0.1, "rate": 10,)",  // 2
            R"(   "life": [0.1, 0.2], "speed": [1, 2], "size": [0.1, 0.2], "radius": 0,)",
            R"(   "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0],)",
            R"(   "endSizeMultiplier": 1, "sortingOrder": 1},)",
            R"(  {"name": "hot", "sprite": "dot", "duration": 0.1, "rate": 10,)",  // 6
            R"(   "life": [0.2, 0.1], "speed": [1, 2], "size": [0.1, 0.2], "radius": 0,)",
            R"(   "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0],)",
            R"(   "endSizeMultiplier": 1, "sortingOrder": 1}],)",
            R"( "tints": [{"name": "glow", "empty": [1, 1, 1, 1], "full": [0, 2, 0, 1]},)",   // 10
            R"(           {"name": "puff", "empty": [1, 1, 1, 1], "full": [0, 1, 0, 1]}],)",  // 11
            R"( "arcs": [{"name": "zap", "lines": 0, "startWidth": 0.1, "endWidth": 0.1,)",   // 12
            R"(           "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 1]}]})",
        }));
    // Three blocks name effects they cannot have. "boom" is defined nowhere, "glow" was rejected
    // while loading, and "puff" survives only as a spark, so it does not count as a tint.
    write("blocks/blocks.json",
          joined({
              R"({"blocks": [)",
              block("core", 99, R"(, "deathEffect": "puff")", "MotherBlock") + ",",  // 2
              block("plate", 1, R"(, "deathEffect": "boom")") + ",",                 // 3
              block("shiny", 2, R"(, "tint": "glow")") + ",",                        // 4
              block("tinted", 3, R"(, "tint": "puff")") + "",                        // 5
              R"(], "wires": []})",
          }));
    for (const char* key : {"core", "plate", "shiny", "tinted"}) help(key);
    std::vector<std::string> problems;
    const catalog::BlockCatalog cat = catalog::loadBlockCatalog(dir.string(), problems);
    // Effects are read before the blocks that refer to them, so their problems come first in the
    // list.
    const std::vector<std::string> expected{
        "effects.json:7: hot: \"life\" must be [min, max]",
        "effects.json:10: glow: \"full\" must be [r, g, b, a] within 0..1",
        "effects.json:11: puff: duplicate effect name",
        "effects.json:12: zap: \"lines\" must be at least 1",
        "blocks.json:3: plate: unknown effect \"boom\" in \"deathEffect\"",
        "blocks.json:4: shiny: unknown effect \"glow\" in \"tint\"",
        "blocks.json:5: tinted: unknown effect \"puff\" in \"tint\"",
    };
    ASSERT_EQ(problems.size(), expected.size()) << joined(problems);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(problems[k].rfind(expected[k], 0), 0u) << problems[k];
    }
    // The good effect reached the block that names it.
    ASSERT_NE(cat.core(), nullptr);
    // The rejected tint of the same name must not take the valid spark down with it.
    EXPECT_NE(cat.core()->prefab->prototype().getBehaviour<Block>()->Explosion, nullptr);
}

TEST_F(DamagedCatalogTest, AnUnknownHelpPlaceholderIsReportedInItsHelpText) {
    write("blocks/blocks.json", joined({
                                    R"({"blocks": [)",
                                    block("core", 99, "", "MotherBlock") + ",",
                                    block("plate", 1),
                                    R"(], "wires": []})",
                                }));
    help("core");
    write("help/blocks/plate.txt",
          "<ru>\nПлита\nПрочность {health}\n</ru>\n<en>\nPlate\nSpeed {speed}\n</en>\n");
    std::vector<std::string> problems;
    const catalog::BlockCatalog cat = catalog::loadBlockCatalog(dir.string(), problems);
    EXPECT_EQ(
        problems,
        (std::vector<std::string>{"help/blocks/plate.txt:7: plate: unknown placeholder {speed}"}));
    // Unlike the faults above, this one does not cost the block its place in the catalog. The
    // known placeholder is filled with the health of 10 from the entry, and the unknown one stays
    // as written.
    const std::string& text = cat.find(1)->helpText;
    EXPECT_NE(text.find("Прочность 10"), std::string::npos) << text;
    EXPECT_NE(text.find("Speed {speed}"), std::string::npos) << text;
}

TEST_F(DamagedCatalogTest, AFieldProblemPointsAtTheFieldsOwnLine) {
    write("blocks/blocks.json", joined({
                                    R"({"blocks": [)",
                                    block("core", 99, "", "MotherBlock") + ",",
                                    "  {",
                                    R"(   "key": "plate", "id": 1, "kind": "Block", "page": 0,)",
                                    R"(   "price": 5, "size": [1, 1], "search": "Cross3x3",)",
                                    R"(   "requires": [{"search": "Cross3x3", "blocks": "one"}],)",
                                    R"(   "health": 10, "armor": 0, "resists": [0, 0, 0, 0, 0],)",
                                    R"(   "sprite": "block_armor", "name": {"ru": "r", "en": "e"})",
                                    "  }",
                                    R"(], "wires": []})",
                                }));
    help("core");
    help("plate");
    std::vector<std::string> problems;
    catalog::loadBlockCatalog(dir.string(), problems);
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0].rfind("blocks.json:6: plate: ", 0), 0u) << problems[0];
}

TEST_F(DamagedCatalogTest, BrokenOrCorelessFilesReportAndLoadNothingUsable) {
    struct Case {
        const char* what;
        std::string text;
        std::string problem;
    };
    // Only the truncated text has a line to point at, the third, where the input breaks off. The
    // other faults concern the file as a whole, so their messages carry no line number.
    const std::vector<Case> cases{
        {"truncated", "{\"blocks\": [\n" + block("core", 99, "", "MotherBlock") + ",\n{\"key\":",
         "blocks.json:3: not valid JSON"},
        {"no core", "{\"blocks\": [\n" + block("plate", 1) + "\n], \"wires\": []}",
         "blocks.json: no core block"},
        {"not an object", "[1, 2, 3]", "blocks.json: the root must be an object"},
        {"no wires", "{\"blocks\": [\n" + block("core", 99, "", "MotherBlock") + "\n]}",
         "blocks.json: no \"wires\" array"},
    };
    help("core");
    help("plate");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the file of the one before, while the help texts written above stay
        // in place for all of them.
        write("blocks/blocks.json", c.text);
        std::vector<std::string> problems;
        catalog::loadBlockCatalog(dir.string(), problems);
        ASSERT_EQ(problems.size(), 1u) << joined(problems);
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
    // Last comes a folder with no catalog file at all. It must give an empty block list and one
    // plain message, not an exception.
    fs::remove(dir / "blocks" / "blocks.json");
    std::vector<std::string> problems;
    const catalog::BlockCatalog none = catalog::loadBlockCatalog(dir.string(), problems);
    EXPECT_TRUE(none.blocks.empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "blocks.json: missing or unreadable");
}

}  // namespace
