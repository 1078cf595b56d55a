// What projectiles leave where their flight ends, as the shipped content makes it: the turret
// rocket's patch of fire burns the enemies inside it but not the cruiser, and forgets them once
// hidden; the rocket ship's blast switches the cruiser's energy off around it; and mistakes in
// the effects and in the names that projectiles give are reported at their lines.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../../cruiser/cruiser_fixture.h"
#include "combat/effects/area_effect_look.h"
#include "combat/effects/damage_field.h"
#include "combat/effects/lightning_explosion.h"
#include "combat/projectiles/bullet.h"
#include "combat/turrets/gun.h"
#include "core/common_text.h"
#include "cruiser/catalog/block_catalog.h"
#include "cruiser/catalog/turret_entry.h"
#include "enemies/enemy_kinds.h"
#include "enemies/simple_mob.h"
#include "energy/power_node.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"

namespace {

namespace fs = std::filesystem;

// Content is read straight from the source tree, so the tests judge the shipped files. Nothing may
// write here; tests that need mistakes work on a copy under dir.
const std::string kContent = std::string(GC_SOURCE_DIR) + "/content";

// Binary mode keeps every byte, so an edited copy differs from its source only where it was
// edited. A file that cannot be opened gives an empty string rather than an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Puts a line break after each entry, so entry k of the list becomes line k + 1 of the text. The
// failure messages only need it to be readable, but the effects file written below relies on that
// numbering.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

class ShotEffectsTest : public cruiser_testing::CruiserTest {
  protected:
    // The process id keeps test processes that run side by side out of each other's copies. Tests
    // in one process share the path, which is why it is emptied after each of them.
    fs::path dir = fs::temp_directory_path() / ("gc-shot-effects-" + std::to_string(::getpid()));

    void TearDown() override {
        // Removing a folder that was never made is not an error, so tests that write nothing can
        // share this step.
        fs::remove_all(dir);
        CruiserTest::TearDown();
    }

    /// The explosion of the projectile a catalog turret fires.
    std::shared_ptr<const platform::Template> turretExplosion(const catalog::BlockCatalog& cat,
                                                              int id) {
        // Goes from the turret's prefab to its gun, from there to the projectile's template, and
        // reads the explosion off that prototype. The id must exist in the catalog and belong to a
        // turret with a gun, because nothing on the way is checked for null.
        const auto* gun = cat.find(id)->prefab->prototype().getBehaviourInChildren<Gun>(true);
        return gun->def.bullet->prototype().getBehaviour<Bullet>()->def.explosion;
    }

    /// A ship on the enemies' layer, moved by the level like the spawned ones.
    Entity* enemyShip(glm::vec2 at) {
        platform::Node* node = engine.activeScene().createNode("Foe");
        node->setLayer(platform::Layers::add(enemy_content::kEnemyLayer));
        node->setPosition({at, 0});
        auto* ship = node->addBehaviour<Entity>();
        // Both fields are written directly, before the entity has started; the caller must run a
        // frame before relying on it.
        ship->MaxHealth = ship->_curHealth = 100;
        auto* body = node->addBehaviour<platform::RigidBody2D>();
        body->setGravityScale(0);
        // Kinematic and without gravity, the ship stays exactly where it was put, so its distance
        // to the field does not change while time runs.
        body->setIsKinematic(true);
        node->addBehaviour<platform::CircleCollider2D>(0.3f);
        return ship;
    }

    /// Shows a pooled explosion at a point, as a projectile's end of flight does.
    static void show(platform::Node& blast, glm::vec2 at) {
        // The place is set before the node becomes active, so whatever activation starts already
        // happens at the right point.
        blast.setPosition({at, 0});
        blast.setActive(true);
    }

    void copyContent() {
        // A leftover copy has to go first, since a recursive copy without an overwrite option
        // fails on files that already exist.
        fs::remove_all(dir);
        fs::copy(kContent, dir, fs::copy_options::recursive);
    }
    // Replaces the first occurrence only, so the text searched for must first appear at the entry
    // that is meant. Replacements without line breaks leave the line numbers of the file as they
    // were.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = readFile(dir / file);
        const std::size_t at = text.find(from);
        // A fatal assertion in a helper leaves only the helper: the test fails, yet its remaining
        // lines still run, on unedited content.
        ASSERT_NE(at, std::string::npos) << file << ": " << from;
        // The whole text is already in memory here, so opening the same file for writing, which
        // empties it, loses nothing.
        std::ofstream(dir / file, std::ios::binary) << text.replace(at, from.size(), to);
    }
};

TEST_F(ShotEffectsTest, ARocketsFireBurnsEnemiesInsideSparesTheCruiserAndForgetsThemWhenHidden) {
    catalog::letPlayerShotsPassTheCruiser();
    std::vector<std::string> problems;
    const catalog::BlockCatalog cat = catalog::loadBlockCatalog(kContent, problems);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    const auto fire = turretExplosion(cat, 101);
    ASSERT_NE(fire, nullptr) << "the rocket launcher's rockets leave a field";

    // With a radius of 0.3 the foe covers x from 0.1 to 0.7, close to the origin where the field
    // will be shown.
    Entity* foe = enemyShip({0.4f, 0});
    Block* plate = add({0, 0});
    plate->MaxHealth = plate->_curHealth = 100;
    plate->node()->setLayer(platform::Layers::add(catalog::kCruiserLayer));
    plate->node()->addBehaviour<platform::BoxCollider2D>(glm::vec2{1, 1});
    // The plate is one unit wide, so at -0.3 it covers x from -0.8 to 0.2 and lies over the
    // field's centre. It would lose health if the field did not spare the cruiser's layer.
    plate->node()->setPosition({-0.3f, 0, 0});
    frames(1);

    platform::Node* blast = fire->instantiate(nullptr, {0, 0, 0}, 0);
    // The instance is made at the origin, already next to the foe, so unchanged health after this
    // frame shows that it is idle and not merely out of reach.
    frames(1);
    EXPECT_FLOAT_EQ(foe->Health(), 100) << "a pooled field does nothing until it is shown";
    const auto* field = blast->getBehaviour<DamageField>();
    // The expected loss comes from the loaded content, so rebalancing the rocket's plasma damage
    // does not break the test.
    const float perSecond = field->def.Damage[static_cast<int>(damageTypes::Plasma)];
    ASSERT_GT(perSecond, 0);

    show(*blast, {0, 0});
    runFor(1);
    // A tenth of slack is allowed: at 5 damage a second, for example, a loss between 4.5 and 5.5
    // after one second passes.
    EXPECT_NEAR(100 - foe->Health(), perSecond, perSecond * 0.1f);
    EXPECT_FLOAT_EQ(plate->Health(), 100) << "the player's field passes through the cruiser";

    // Hidden, then shown far away: what it left behind is not burnt any more.
    blast->setActive(false);
    frames(1);
    show(*blast, {30, 30});
    // The same instance is reused, so a foe it still remembered would go on losing health although
    // the field is now far away. Health is read after the new showing and before time runs, which
    // leaves only the 0.7 seconds to judge.
    const float before = foe->Health();
    runFor(0.7f);
    EXPECT_FLOAT_EQ(foe->Health(), before);
    // Its embers start again at every showing: the first showing's are gone by now.
    const auto* look = blast->getBehaviour<AreaEffectLook>();
    // Must be fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(look->def.bursts.empty());
    EXPECT_GT(look->def.bursts.front()->particleCount(), 0);
}

TEST_F(ShotEffectsTest, TheRocketShipsBlastSwitchesOffTheCruisersEnergyWithinItsRadius) {
    std::vector<std::string> problems;
    const auto kinds = enemy_content::loadEnemyKinds(kContent, problems);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    // The lookup with at() throws if this kind is absent, so the test fails there instead of
    // reading a wrong entry.
    const auto* ship = kinds.at(4)->prototype().getBehaviour<SimpleMob>();
    ASSERT_NE(ship, nullptr);
    const auto emp = ship->def.bullets.at(0)->prototype().getBehaviour<Bullet>()->def.explosion;
    ASSERT_NE(emp, nullptr) << "the rocket ship's rockets leave a blast";
    // Distances are taken as shares of the loaded radius, so the two nodes stay on either side of
    // the edge when the content changes.
    const float radius = emp->prototype().getBehaviour<LightningExplosion>()->def.radius;

    // Makes a block with a half-full energy node. The frame lets both start before the block is
    // moved to its test distance, which has nothing to do with its cell.
    auto powered = [&](Vector2Int cell, glm::vec2 at) {
        Block* b = add(cell);
        auto* n = b->node()->addBehaviour<PowerNode>();
        n->maxEnergy = 10;
        n->_energy = 5;
        n->hasDisablableMaterial = false;
        frames(1);
        b->node()->setPosition({at, 0});
        return n;
    };
    PowerNode* near = powered({0, 0}, {radius * 0.9f, 0});
    PowerNode* far = powered({0, 4}, {0, radius * 1.1f});
    platform::Node* blast = emp->instantiate(nullptr, {0, 0, 0}, 0);
    // The near node is inside the radius all this time, so a blast that worked before being shown
    // would be noticed.
    runFor(0.5f);
    EXPECT_EQ(near->Energy(), 5) << "a pooled blast does nothing until it is shown";

    show(*blast, {0, 0});
    runFor(0.2f);
    // The node still had 5 stored; a reading of -1 is how Energy() tells that it is switched off,
    // as opposed to 0 for empty.
    EXPECT_EQ(near->Energy(), -1);
    EXPECT_EQ(far->Energy(), 5);
}

// One mistake per line, each reported at its own line; the good entries still load.
TEST_F(ShotEffectsTest, BadFieldsAndLightningsAreReportedAtTheirLines) {
    // The fields of a valid sparks entry without its name, so that none of the expected problems
    // can come from it.
    const std::string sparks =
        R"("sprite": "dot", "duration": 0.1, "rate": 10, "life": [0.1, 0.2], "speed": [1, 2], )"
        R"("size": [0.1, 0.2], "radius": 0, "startColor": [1, 1, 1, 1], )"
        R"("endColor": [1, 1, 1, 0], "endSizeMultiplier": 1, "sortingOrder": 1)";
    // The offset of 0.1 matters below: "brief" lives exactly 0.1, and a lifetime equal to the
    // offset is already refused.
    const std::string blast = R"("radius": 1, "disableTime": 1, "disableStartOffset": 0.1, )";
    fs::create_directories(dir / "effects");
    std::ofstream(dir / "effects" / "effects.json", std::ios::binary) << joined({
        R"({"fields": [)",
        R"(  {"name": "fire", "radius": 1, "lifeTime": 1, "damage": [0, 5, 0, 0, 0], "sparks": "puff"},)",
        R"(  {"name": "both", "radius": 1, "lifeTime": 1, "damage": [0, 5, 0, 0, 0], "percent": 5},)",
        R"(  {"name": "none", "radius": 1, "lifeTime": 1},)",
        R"(  {"name": "greedy", "radius": 1, "lifeTime": 1, "percent": 120},)",
        R"(  {"name": "smoky", "radius": 1, "lifeTime": 1, "percent": 5, "sparks": "smoke"}],)",
        R"( "lightnings": [)",
        R"(  {"name": "emp", )" + blast + R"("lifeTime": 0.5, "sparks": "puff"},)",
        R"(  {"name": "brief", )" + blast + R"("lifeTime": 0.1, "sparks": "puff"},)",
        R"(  {"name": "dark", )" + blast + R"("lifeTime": 0.5}],)",
        R"( "sparks": [{"name": "puff", )" + sparks + "}]}",
    });
    std::vector<std::string> problems;
    const catalog::BlockEffects effects = catalog::loadBlockEffects(dir.string(), problems);
    const std::vector<std::string> expected{
        "effects.json:3: both: a field has either",
        "effects.json:4: none: a field has either",
        "effects.json:5: greedy: \"percent\" must be above 0 and at most 100",
        "effects.json:6: smoky: \"sparks\" must name an entry of \"sparks\", not \"smoke\"",
        "effects.json:9: brief: \"lifeTime\" must be longer than \"disableStartOffset\"",
        "effects.json:10: dark: missing \"sparks\"",
    };
    // Fatal, because the loop indexes both lists with the same k.
    ASSERT_EQ(problems.size(), expected.size()) << joined(problems);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // Searching backwards from position 0 can only match at the very start, so this checks the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(problems[k].rfind(expected[k], 0), 0u) << problems[k];
    }
    EXPECT_TRUE(effects.fields.count("fire"));
    EXPECT_TRUE(effects.lightnings.count("emp"));
}

TEST_F(ShotEffectsTest, AnExplosionNoEffectHasIsReportedWhereTheProjectileNamesIt) {
    copyContent();
    // A well-formed name that no effect carries; the enemies' file below gets a number where a
    // name belongs. Each loader must report only the mistake in its own file.
    edit("blocks/blocks.json", R"("explosion": "field.rocketFire")",
         R"("explosion": "field.nowhere")");
    edit("enemies/enemies.json", R"("explosion": "lightning.emp")", R"("explosion": 3)");
    std::vector<std::string> blockProblems;
    catalog::loadBlockCatalog(dir.string(), blockProblems);
    ASSERT_EQ(blockProblems.size(), 1u) << joined(blockProblems);
    // The line number is that of the shipped blocks file, so adding or removing lines above this
    // entry means updating it here. The enemies' check below names only the file and avoids that.
    EXPECT_EQ(blockProblems[0].rfind("blocks.json:159: rocket_launcher: \"projectile.explosion\" "
                                     "must name a sparks, field or lightning effect",
                                     0),
              0u)
        << blockProblems[0];
    std::vector<std::string> enemyProblems;
    enemy_content::loadEnemyKinds(dir.string(), enemyProblems);
    ASSERT_EQ(enemyProblems.size(), 1u) << joined(enemyProblems);
    EXPECT_NE(enemyProblems[0].find("enemies/enemies.json:"), std::string::npos);
    EXPECT_NE(enemyProblems[0].find("Rocket: a gun's \"explosion\" must name"), std::string::npos)
        << enemyProblems[0];
}

// The help text of a turret names its explosion's numbers, filled from the effects file.
TEST_F(ShotEffectsTest, TheRocketLaunchersHelpShowsItsFieldsNumbers) {
    std::vector<std::string> problems;
    const catalog::BlockCatalog cat = catalog::loadBlockCatalog(kContent, problems);
    const std::string& help = cat.find(101)->helpText;
    // A brace left in the text would be a placeholder that was not filled.
    EXPECT_EQ(help.find('{'), std::string::npos) << help;
    const auto effects = nlohmann::json::parse(readFile(kContent + "/effects/effects.json"));
    for (const auto& field : effects["fields"]) {
        if (field["name"] != "field.rocketFire") continue;
        // Must round exactly as the help text does, since the numbers are compared as text.
        auto shown = [](float v) { return Common::RoundToString(v, 2, true); };
        float perSecond = 0;
        // The help shows one figure for all damage types together: [0, 5, 0, 0, 0] would read as
        // 5.
        for (const auto& d : field["damage"]) perSecond += d.get<float>();
        EXPECT_NE(help.find("Fire " + shown(perSecond) + "/s"), std::string::npos) << help;
        EXPECT_NE(help.find("Spread " + shown(field["radius"].get<float>())), std::string::npos)
            << help;
        EXPECT_NE(help.find("Burns " + shown(field["lifeTime"].get<float>()) + "s"),
                  std::string::npos)
            << help;
    }
}

}  // namespace
