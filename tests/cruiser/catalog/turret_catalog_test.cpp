// The catalog's turret kinds: every authored value reaches the built turret, each kind fires
// its own projectile from a block, pays each shot from the block's store and kills an enemy,
// and a bad turret field is reported at its line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "../../support/service_double.h"
#include "../cruiser_fixture.h"
#include "combat/projectiles/laser_shot.h"
#include "combat/projectiles/rocket.h"
#include "combat/projectiles/wave_bullet.h"
#include "combat/turrets/gun.h"
#include "combat/turrets/heal_gun.h"
#include "combat/turrets/turret_grades.h"
#include "core/services/game_statistics.h"
#include "core/services/shuttle_state.h"
#include "cruiser/catalog/block_catalog.h"
#include "cruiser/catalog/turret_entry.h"
#include "energy/power_node.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"

namespace {

namespace fs = std::filesystem;
using catalog::CatalogEntry;
using Json = nlohmann::json;

// The real content directory under the source tree, so these tests check the values the game ships
// with.
const std::string kContent = std::string(GC_SOURCE_DIR) + "/content";

// Reads the bytes unchanged. A file that can't be opened gives an empty string, which Json::parse
// then rejects by throwing.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Holds the loaded catalog next to the raw JSON it was loaded from, so a test can compare a built
// turret with its authored numbers instead of repeating them here.
class TurretCatalogTest : public cruiser_testing::CruiserTest {
  protected:
    QuietService<TurretGrades> quietGrades;
    QuietService<GameStatistics> quietStatistics;
    QuietService<ShuttleState> quietShuttle;
    std::vector<std::string> problems;
    catalog::BlockCatalog cat;
    std::vector<Json> turrets;

    void SetUp() override {
        CruiserTest::SetUp();
        // Layers are reached through static calls and so outlive one test, which is why they are
        // reset both before the catalog is loaded and after the test. The reset has to come first,
        // because the loaded prefabs carry layer numbers that are later compared with lookups by
        // name.
        platform::Layers::reset();
        engine.time().setFixedDeltaTime(kFrame);
        cat = catalog::loadBlockCatalog(kContent, problems);
        catalog::letPlayerShotsPassTheCruiser();
        const Json raw = Json::parse(readFile(kContent + "/blocks/blocks.json"));
        for (const Json& j : raw["blocks"]) {
            // Only turret entries are kept. Their ids lead back to the catalog entries through
            // cat.find.
            if (j["kind"] == "Turret") turrets.push_back(j);
        }
    }
    void TearDown() override {
        CruiserTest::TearDown();
        platform::Layers::reset();
    }

    // Places a copy of the entry's prefab at the cell, unrotated, under a new Ship node made for
    // each call, so two built blocks don't share a parent.
    Block* build(const CatalogEntry& e, Vector2Int cell) {
        platform::Node* made = e.prefab->instantiate(engine.activeScene().createNode("Ship"),
                                                     Common::CellToWorld(cell), 0);
        return made->getBehaviour<Block>();
    }
    // Makes a target at full health. Player is false so that it counts as hostile, and the
    // collider gives shots something to hit. Max and current health are set together, so the value
    // passed in is also the starting health.
    Entity* enemyAt(glm::vec2 at, float health) {
        platform::Node* n = engine.activeScene().createNode("Enemy");
        n->setPosition({at, 0});
        auto* e = n->addBehaviour<Entity>();
        e->Player = false;
        e->MaxHealth = e->_curHealth = health;
        n->addBehaviour<platform::BoxCollider2D>(glm::vec2{0.6f, 0.6f});
        return e;
    }
};

TEST_F(TurretCatalogTest, EveryTurretKindTakesItsAuthoredValues) {
    ASSERT_TRUE(problems.empty()) << problems.front();
    // Collects the projectile kinds met in the loop. Without the comparison at the end, a content
    // file with no turrets, or with a kind missing, would pass unnoticed.
    std::set<std::string> kinds;
    for (const Json& j : turrets) {
        SCOPED_TRACE(j["key"].get<std::string>());
        const CatalogEntry* e = cat.find(j["id"].get<int>());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->page, 2);
        EXPECT_EQ(e->sprite, j["head"].get<std::string>()) << "the menu shows the turning head";
        // The checks read the prefab's prototype, so nothing is instantiated and no frame has to
        // run.
        const platform::Node& block = e->prefab->prototype();
        const Gun* gun = block.getBehaviourInChildren<Gun>(true);
        ASSERT_NE(gun, nullptr);
        const PowerNode* store = block.getBehaviour<PowerNode>();
        ASSERT_NE(store, nullptr) << "a turret pays from a store of its own";
        EXPECT_FLOAT_EQ(store->maxEnergy, j["energy"]["max"].get<float>());
        EXPECT_EQ(block.layer(), platform::Layers::NameToLayer(catalog::kCruiserLayer));

        const GunDef& d = gun->def;
        EXPECT_TRUE(d.AutoTurret);
        EXPECT_FLOAT_EQ(d.energyPerShot, j["energyPerShot"].get<float>());
        EXPECT_EQ(d.damage, j["damage"].get<std::vector<float>>());
        EXPECT_FLOAT_EQ(d.maxDistanceToTarget, j["range"].get<float>());
        EXPECT_FLOAT_EQ(d.MinAngle, j["minAngle"].get<float>());
        EXPECT_FLOAT_EQ(d.MaxAngle, j["maxAngle"].get<float>());
        EXPECT_FLOAT_EQ(d.RotationSpeed, j["rotationSpeed"].get<float>());
        EXPECT_FLOAT_EQ(d.shotPerSec, j["shotPerSec"].get<float>());
        // The second barrel end exists exactly when two barrels are authored. The first barrel end
        // and the muzzle are required of every turret.
        EXPECT_EQ(d.tronkEnd1 != nullptr, j["barrels"].get<int>() == 2);
        EXPECT_NE(d.tronkEnd.get(), nullptr);
        EXPECT_NE(d.muzzle.get(), nullptr);
        EXPECT_EQ(d.description, e->helpText);
        EXPECT_EQ(e->helpText.find('{'), std::string::npos) << "every placeholder is filled";
        // The help box splits a table row into columns at its spaces: a name and a value.
        for (std::size_t at = e->helpText.find("<tb>\n"); at != std::string::npos;
             at = e->helpText.find("<tb>\n", at + 1)) {
            // The 5 is the length of the opening tag with its newline. With the tag at 10 and the
            // closing tag at 30, the rows start at 15 and are 15 characters long.
            std::istringstream rows(
                e->helpText.substr(at + 5, e->helpText.find("</tb>", at) - at - 5));
            // getline gives no extra empty row for the newline just before the closing tag, so
            // each row seen is a real one.
            for (std::string row; std::getline(rows, row);) {
                EXPECT_EQ(std::count(row.begin(), row.end(), ' '), 1) << row;
            }
        }

        const Json& p = j["projectile"];
        const std::string kind = p["kind"].get<std::string>();
        kinds.insert(kind);
        // A beam has no bullet prefab, so this branch checks the beam object and then skips the
        // rest, which reads through d.bullet.
        if (kind == "Beam") {
            EXPECT_NE(dynamic_cast<const HealGun*>(gun), nullptr);
            EXPECT_EQ(d.bullet, nullptr);
            EXPECT_NE(d.LaserBeam.get(), nullptr);
            continue;
        }
        ASSERT_NE(d.bullet, nullptr);
        const Bullet* shot = d.bullet->prototype().getBehaviour<Bullet>();
        ASSERT_NE(shot, nullptr);
        // Looking up a Bullet also finds classes derived from it, so the type name is what tells a
        // Rocket from a plain Bullet.
        EXPECT_EQ(shot->typeName(), kind);
        EXPECT_EQ(d.bullet->prototype().layer(), platform::Layers::NameToLayer("MyBullets"));
        EXPECT_FLOAT_EQ(d.bulletLifeSpan, p["lifeSpan"].get<float>());
        // Speed is compared only where the projectile authors one.
        if (p.contains("speed")) {
            EXPECT_FLOAT_EQ(d.bulletSpeed, p["speed"].get<float>());
        }
        // Every projectile kind that gets this far needs a rigid body to move, except LaserShot,
        // which must have none.
        const bool flies = kind != "LaserShot";
        EXPECT_EQ(d.bullet->prototype().getBehaviour<platform::RigidBody2D>() != nullptr, flies);
    }
    EXPECT_EQ(kinds,
              (std::set<std::string>{"Bullet", "Rocket", "WaveBullet", "LaserShot", "Beam"}));
}

TEST_F(TurretCatalogTest, EachKindFiresFromItsBlockPaysEveryShotAndKillsAnEnemy) {
    for (const Json& j : turrets) {
        if (j["projectile"]["kind"] == "Beam") continue;
        const std::string key = j["key"].get<std::string>();
        SCOPED_TRACE(key);
        const float perShot = j["energyPerShot"].get<float>();
        // The empty run is the control. It has the same layout and the same time but no energy, so
        // a kill in the charged run can be put down to paid shots.
        for (const bool charged : {false, true}) {
            SCOPED_TRACE(charged ? "charged" : "empty");
            const CatalogEntry* e = cat.find(j["id"].get<int>());
            Block* block = build(*e, {100, 100});
            // A neighbour in the line of fire: player shots pass through it.
            Block* shield = build(*cat.find(1), {101, 101});
            // A frame runs before the block's powerNode is read, so start-up work is done by then.
            frames(1);
            PowerNode* store = block->powerNode.get();
            ASSERT_NE(store, nullptr);
            // Sets the store outright, so the authored starting energy has no say in the result.
            store->SetEnergy(charged ? store->maxEnergy : 0);
            // The enemy stands 3 right and 3 up of the turret, about 4.24 away, which every
            // turret's range must cover. The neighbour one cell up and right lies on the same
            // diagonal.
            const glm::vec3 at = block->node()->position();
            // A dead enemy's object goes at the end of its frame: hold it by a checked reference.
            const platform::Ref<Entity> foe = enemyAt(glm::vec2(at) + glm::vec2{3, 3}, 30);
            Gun* gun = block->node()->getBehaviourInChildren<Gun>(true);

            runFor(8);
            if (!charged) {
                // The reference is checked first, because the health below is read through it.
                ASSERT_TRUE(foe);
                EXPECT_FLOAT_EQ(foe->Health(), 30) << "no energy, no shot";
                EXPECT_FLOAT_EQ(store->Energy(), 0);
            } else {
                // The message reads foe only when the check fails, and it fails only if foe still
                // exists, so a destroyed enemy is not touched.
                EXPECT_TRUE(!foe || foe->killed) << "health left " << foe->Health();
                // Measured as the drop from a full store, so this holds only while nothing refills
                // the store during the run.
                const float spent = store->maxEnergy - store->Energy();
                EXPECT_GE(spent, perShot);
                // The drop must be a multiple of the price. At 2 per shot a drop of 6 leaves 0 and
                // passes, while a drop of 5 leaves 1 and fails.
                EXPECT_NEAR(std::fmod(spent, perShot), 0, 1e-3) << "whole shots only";
                // Turned towards the enemy, 45 degrees right of up.
                EXPECT_NEAR(gun->node()->rotation(), -45, 2);
            }
            // Both blocks stay at full health, which shows that the turret's shots neither hit the
            // neighbour nor its own block on the way out.
            EXPECT_FLOAT_EQ(shield->Health(), shield->MaxHealth);
            EXPECT_FLOAT_EQ(block->Health(), block->MaxHealth);
            // The next pass builds on the same cells, so everything from this one has to go first.
            // The enemy is destroyed only if it outlived the shots.
            engine.destroy(block->node());
            engine.destroy(shield->node());
            if (foe) engine.destroy(foe->node());
            // Lets the destroyed objects leave the scene before the next pass places new ones.
            frames(2);
        }
    }
}

TEST_F(TurretCatalogTest, TheHealGunMendsADamagedNeighbourFromItsStore) {
    const CatalogEntry* healer = nullptr;
    for (const Json& j : turrets) {
        // Found by gun type, not by id, so renumbering the content does no harm. If several
        // entries use a HealGun, the last one is tested.
        if (j["gun"] == "HealGun") healer = cat.find(j["id"].get<int>());
    }
    ASSERT_NE(healer, nullptr);
    Block* block = build(*healer, {100, 100});
    Block* hurt = build(*cat.find(1), {100, 101});
    frames(1);
    block->powerNode->SetEnergy(block->powerNode->maxEnergy);
    // Half health leaves room to mend. A block at full health could not show a gain.
    hurt->SetHealth(hurt->MaxHealth / 2);
    runFor(6);
    // Only the direction is checked, health up and energy down, so the heal rate and its price can
    // be retuned freely.
    EXPECT_GT(hurt->Health(), hurt->MaxHealth / 2);
    EXPECT_LT(block->powerNode->Energy(), block->powerNode->maxEnergy);
}

// --- bad turret fields ---------------------------------------------------------------------

class DamagedTurretTest : public cruiser_testing::CruiserTest {
  protected:
    // A content directory of the test's own, holding only the files the loader needs.
    fs::path dir;

    void SetUp() override {
        CruiserTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("gc_turrets_" + std::to_string(getpid()));
        // Clears what a run with the same process id may have left after ending early.
        fs::remove_all(dir);
        fs::create_directories(dir / "help" / "blocks");
        fs::create_directories(dir / "blocks");
    }
    void TearDown() override {
        fs::remove_all(dir);
        CruiserTest::TearDown();
    }
};

/// A good cannon entry on one line with one field replaced or added.
std::string turretEntry(const std::string& key, int id, const std::string& field,
                        const std::string& value) {
    // The base entry is valid in every field, so the one replaced field is the only cause of a
    // report. It is spread over lines here, but dump() writes it as a single line, and the line
    // numbers expected by the test rest on that.
    Json j = Json::parse(R"({"kind": "Turret", "page": 2, "price": 5, "size": [1, 1],
        "search": "Cross3x3", "requires": [], "health": 10, "armor": 0,
        "resists": [0, 0, 0, 0, 0], "energy": {"max": 10, "start": 0}, "sprite": "turret_base",
        "name": {"ru": "r", "en": "e"}, "gun": "Gun", "head": "turret_cannon",
        "energyPerShot": 1, "damage": [0, 0, 0, 5, 0], "range": 8, "minAngle": -90,
        "maxAngle": 90, "rotationSpeed": 90, "shotPerSec": 1, "barrels": 1,
        "projectile": {"kind": "Bullet", "sprite": "shot_bullet", "radius": 0.1, "speed": 10,
                       "lifeSpan": 1}})");
    j["key"] = key;
    j["id"] = id;
    // The value is JSON text, so a string has to bring its own quotes. An empty field name leaves
    // the entry good and the value unparsed.
    if (!field.empty()) j[field] = Json::parse(value);
    return j.dump();
}

// All the bad entries go into one file, which also shows that the loader carries on after a
// mistake and reports the later ones.
TEST_F(DamagedTurretTest, EachBadTurretFieldIsReportedAtItsEntrysLine) {
    struct Case {
        std::string field;
        std::string value;
        std::string message;
    };
    // Each value is wrong against the base entry. The Beam case fails because the base gun is Gun,
    // and each turning-limit case changes one limit while the other stays at 90 or -90.
    const std::vector<Case> cases{
        {"gun", R"("Catapult")", "\"gun\" must be Gun or HealGun"},
        {"head", R"("no_such_head")", "unknown sprite \"no_such_head\""},
        {"energyPerShot", "-1", "\"energyPerShot\" must not be negative"},
        {"damage", "[1, 2]", "\"damage\" must be an array of 5 numbers"},
        {"range", "0", "\"range\" must be above 0"},
        {"minAngle", "10", "turning limits must keep"},
        {"maxAngle", "200", "turning limits must keep"},
        {"rotationSpeed", "0", "\"rotationSpeed\" must be above 0"},
        {"shotPerSec", "-2", "\"shotPerSec\" must be above 0"},
        {"barrels", "3", "\"barrels\" must be 1 or 2"},
        {"projectile", "7", "\"projectile\" must be an object"},
        {"projectile", R"({"kind": "Arrow", "sprite": "shot_bullet"})",
         "\"projectile.kind\" must be"},
        {"projectile", R"({"kind": "Beam", "sprite": "shot_bullet", "width": 0.1})",
         "only a HealGun's projectile is a Beam"},
        {"projectile", R"({"kind": "Bullet", "sprite": "nothing", "radius": 0.1, "speed": 1,
                           "lifeSpan": 1})",
         "\"projectile.sprite\" must name a known sprite"},
        {"projectile", R"({"kind": "Rocket", "sprite": "shot_rocket", "radius": 0.1,
                           "speed": 1, "lifeSpan": 1})",
         "missing \"projectile.turnRate\""},
        {"projectile", R"({"kind": "Bullet", "sprite": "shot_bullet", "radius": 0.1,
                           "speed": 0, "lifeSpan": 1})",
         "must be above 0"},
    };
    // The core has id 99, the good turret 100 and the bad ones count up from 101, so no duplicate
    // id adds a report of its own.
    std::string file = "{\"blocks\": [\n" +
                       Json::parse(R"({"key": "core", "id": 99, "kind": "MotherBlock", "page": 0,
        "price": 0, "size": [1, 1], "search": "Cross3x3", "requires": [], "health": 10,
        "armor": 0, "resists": [0, 0, 0, 0, 0], "sprite": "block_core",
        "name": {"ru": "r", "en": "e"}})")
                           .dump() +
                       ",\n" + turretEntry("good", 100, "", "") + ",\n";
    // Each entry gets a help file, so that a missing one can't add to the reports. The temporary
    // stream closes at the end of its statement, so the text is on disk before the loader runs.
    std::ofstream(dir / "help" / "blocks" / "core.txt") << "<ru>\nr\n</ru>\n<en>\ne\n</en>\n";
    std::ofstream(dir / "help" / "blocks" / "good.txt")
        << "<ru>\n{damage} {range} {energyPerShot} {shotPerSec}\n</ru>\n<en>\ne\n</en>\n";
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::string key = "bad" + std::to_string(k);
        // One entry per line, with a comma after all but the last, since a trailing comma would
        // make the whole file invalid JSON.
        file += turretEntry(key, 101 + static_cast<int>(k), cases[k].field, cases[k].value) +
                (k + 1 < cases.size() ? ",\n" : "\n");
        std::ofstream(dir / "help" / "blocks" / (key + ".txt"))
            << "<ru>\nr\n</ru>\n<en>\ne\n</en>\n";
    }
    file += "], \"wires\": []}\n";
    std::ofstream(dir / "blocks" / "blocks.json") << file;

    std::vector<std::string> problems;
    const catalog::BlockCatalog cat = catalog::loadBlockCatalog(dir.string(), problems);
    // Exactly one report per case, in file order. This has to stop the test on failure, because
    // the loop below indexes problems by case.
    ASSERT_EQ(problems.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].field + " = " + cases[k].value);
        // Line 1 opens the file, the core is line 2, the good turret line 3.
        const std::string prefix =
            "blocks.json:" + std::to_string(4 + k) + ": bad" + std::to_string(k) + ": ";
        EXPECT_EQ(problems[k].rfind(prefix, 0), 0u) << problems[k];
        EXPECT_NE(problems[k].find(cases[k].message), std::string::npos) << problems[k];
    }
    // A bad entry is left out of the catalog, so only the core and the good turret remain.
    ASSERT_EQ(cat.blocks.size(), 2u);
    EXPECT_EQ(cat.blocks[1].key, "good");
    // The placeholders become damage 5, range 8, energy 1 and rate 1. The 16 characters are 5 for
    // the opening tag and newline, 7 for the numbers, a newline and the first 3 of the closing
    // tag, so a trailing decimal would show.
    EXPECT_EQ(cat.blocks[1].helpText.substr(0, 16), "<ru>\n5 8 1 1\n</r");
}

}  // namespace
