// The enemy and level content: the shipped files load without a problem, and one mistake of
// each kind the loaders know is reported at its file and line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "combat/effects/shield_burst.h"
#include "combat/loot/collectable.h"
#include "enemies/boss1.h"
#include "enemies/boss1_part.h"
#include "enemies/enemy_kinds.h"
#include "enemies/level_content.h"
#include "enemies/level_manager.h"
#include "enemies/shield_mob.h"
#include "platform/render/sprite.h"

namespace {

namespace fs = std::filesystem;
// The driver's name table sets how many kinds the loaders must match. Its last index, kKinds - 1,
// is taken as the boss in the campaign test below.
const std::size_t kKinds = LevelManager::mobsNames.size();

// Runs the four loaders over one content folder and gathers their problems in a single list, so a
// caller can check the whole folder by the list's size. The loaded values are dropped. The shapes
// go first because an enemy's sprite is looked up by name, and an unknown name is reported as an
// error.
std::vector<std::string> loadAll(const std::string& dir) {
    platform::SpriteLibrary::instance().loadFolder(dir + "/shapes");
    std::vector<std::string> errors;
    enemy_content::loadEnemyKinds(dir, errors);
    enemy_content::loadSpawner(dir, errors);
    enemy_content::loadCampaign(dir, kKinds, errors);
    enemy_content::loadEndless(dir, kKinds, errors);
    return errors;
}

TEST(EnemyContent, TheShippedContentLoadsWhole) {
    const std::string dir = std::string(GC_SOURCE_DIR) + "/content";
    const std::vector<std::string> errors = loadAll(dir);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> unused;
    // loadAll gives back only the errors, so the kinds are loaded again to look at their
    // prototypes. Problems were already checked above, hence the ignored list.
    const auto kinds = enemy_content::loadEnemyKinds(dir, unused);
    ASSERT_EQ(kinds.size(), kKinds);
    for (const auto& k : kinds) EXPECT_NE(k, nullptr);
    // A shuttle's kill of any ship but the boss's hull earns grade points for the grade tree.
    for (std::size_t k = 0; k + 1 < kinds.size(); ++k) {
        // The null check above does not stop the test, so an empty slot is turned into a null ship
        // here and fails the assertion instead of being dereferenced.
        const Entity* ship = kinds[k] ? kinds[k]->prototype().getBehaviour<Entity>() : nullptr;
        ASSERT_NE(ship, nullptr);
        EXPECT_GT(ship->gradePointsForKill, 0) << "kind " << k;
    }
}

TEST(EnemyContent, TheCarrierAndTheBossComeWithTheirShieldAndParts) {
    const std::string dir = std::string(GC_SOURCE_DIR) + "/content";
    platform::SpriteLibrary::instance().loadFolder(dir + "/shapes");
    std::vector<std::string> errors;
    const auto kinds = enemy_content::loadEnemyKinds(dir, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();

    const platform::Node& carrier = kinds[5]->prototype();
    const auto* mob = carrier.getBehaviour<ShieldMob>();
    ASSERT_NE(mob, nullptr);
    const PowerShield* shield = mob->shieldDef.powerShield.get();
    ASSERT_NE(shield, nullptr);
    // The shield must hang directly under the prototype's own root node, so that it belongs to the
    // same tree as the mob that refers to it.
    EXPECT_EQ(shield->node()->parent(), &carrier);
    EXPECT_EQ(shield->node()->layer(), carrier.layer());  // the escorts' shots pass it
    EXPECT_FALSE(shield->node()->getBehaviour<ShieldBurst>()->enabled());

    const platform::Node& boss = kinds[6]->prototype();
    ASSERT_NE(boss.getBehaviour<Boss1>(), nullptr);
    std::vector<Boss1Part*> parts;
    boss.getBehavioursInChildren(parts, true);
    // Both counts are taken from the roles actually found in the tree. The engine count is then
    // compared with the number stored in every part.
    const auto cores = std::count_if(parts.begin(), parts.end(),
                                     [](const Boss1Part* p) { return p->partDef.isCore; });
    const auto engines = std::count_if(parts.begin(), parts.end(),
                                       [](const Boss1Part* p) { return p->partDef.Engine; });
    EXPECT_EQ(cores, 1);
    EXPECT_GE(engines, 1);
    bool dropsEngine = false;
    for (const Boss1Part* p : parts) {
        // Every part holds the total, not just the engines: with two engines, a hull part must say
        // 2 as well.
        EXPECT_EQ(p->partDef.engineCount, engines);
        EXPECT_EQ(p->partDef.boss.get(), boss.getBehaviour<Boss1>());
        // Other loot has no Boss1EngineLoot and yields null, so it is skipped. A lifeTime of 0 or
        // less counts as never running out, and one such piece on any part is enough.
        for (const auto& loot : p->specialLoot) {
            const auto* piece = loot->prototype().getBehaviour<Boss1EngineLoot>();
            // It must never run out: the level waits for it.
            if (piece && piece->def.lifeTime <= 0) dropsEngine = true;
        }
    }
    EXPECT_TRUE(dropsEngine);
}

// The campaign climbs: each level spawns its ships at a higher level than the one before, all
// the kinds turn up, and the boss comes only at the end, in the last wave of the last level,
// which waits for its engine and has the ending to follow. The teaching levels lead.
TEST(EnemyContent, TheCampaignClimbsToTheBossThroughEveryKind) {
    const std::string dir = std::string(GC_SOURCE_DIR) + "/content";
    std::vector<std::string> errors;
    const auto levels = enemy_content::loadCampaign(dir, kKinds, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(levels.size(), 10u);
    const std::size_t boss = kKinds - 1;
    std::vector<bool> used(kKinds, false);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        // The first level has no predecessor, so the chain of IDs and the strict climb in
        // difficulty are checked from the second level on.
        if (i > 0) {
            EXPECT_EQ(level.previousID, levels[i - 1].ID) << "level " << i + 1;
            EXPECT_GT(level.difficulty, levels[i - 1].difficulty) << "level " << i + 1;
        }
        const bool last = i + 1 == levels.size();
        // Comparing with `last` checks both directions: the final level must have the flag, and no
        // earlier level may have it. The ending story below is checked the same way.
        EXPECT_EQ(level.waitForCommonCompleteToEnd, last) << "level " << i + 1;
        EXPECT_EQ(!level.endingStory.empty(), last) << "level " << i + 1;
        for (std::size_t w = 0; w < level.waves.size(); ++w) {
            const auto& ships = level.waves[w].ships;
            for (std::size_t k = 0; k < ships.size(); ++k) {
                // y is the upper count, so a kind counts as used even where its lower count x is
                // 0.
                if (ships[k].y > 0) used[k] = true;
            }
            const bool bossWave = last && w + 1 == level.waves.size();
            // A wave may list fewer kinds than exist. A list that stops before the boss's index
            // means no boss, so it reads as 0.
            const int bosses = ships.size() > boss ? ships[boss].y : 0;
            EXPECT_EQ(bosses, bossWave ? 1 : 0) << "level " << i + 1 << " wave " << w + 1;
            // An upper count of 1 would still allow a wave without the boss; a lower count of 1
            // makes it certain.
            if (bossWave) {
                EXPECT_EQ(ships[boss].x, 1);
            }
        }
    }
    for (std::size_t k = 0; k < kKinds; ++k) EXPECT_TRUE(used[k]) << LevelManager::mobsNames[k];
    const Level& final = levels.back();
    // No wave may be timed after the boss's, though a tie is allowed.
    for (const Wave& w : final.waves) EXPECT_LE(w.time, final.waves.back().time);
    // Level 2 opens with a carrier; level 3 brings the rocket ships.
    ASSERT_GT(levels[1].waves[0].ships.size(), 5u);
    EXPECT_GE(levels[1].waves[0].ships[5].x, 1);
    ASSERT_GT(levels[2].waves[1].ships.size(), 4u);
    EXPECT_GE(levels[2].waves[1].ships[4].x, 1);
}

// Each case changes one piece of text in a fresh copy of the shipped content, loads everything and
// expects exactly one report. The `from` text must therefore exist in the shipped file, and only
// its first occurrence is changed.
TEST(EnemyContent, EachMistakeIsReportedAtItsFileAndLine) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
        /// A mistake inside a nested value is reported at the key that holds it.
        const char* reportedAt = nullptr;
    };
    const Case cases[] = {
        // Kind 0 must be there from level 0, or the buying loop never ends.
        {"levels/endless.json", "\"minimumLevel\": 0", "\"minimumLevel\": 4",
         "kind 0 must be there from level 0"},
        {"levels/endless.json", "\"difficulty\": 2.5", "\"difficulty\": 1.5",
         "may not fall below the kind before it"},
        {"levels/endless.json", "\"minimumLevel\": 5", "\"minimumLevel\": 1",
         "\"minimumLevel\" may not fall"},
        {"levels/endless.json", "\"name\": \"Two plasma\"", "\"name\": \"Rocket\"", "out of order"},
        {"enemies/enemies.json", "\"move\": \"DotStop\"", "\"move\": \"Hover\"",
         "must be DotStop or NonStop"},
        {"enemies/enemies.json", "\"health\": 30", "\"health\": -1", "\"health\" must be above 0"},
        {"enemies/enemies.json", "\"sprite\": \"enemy_hull\"", "\"sprite\": \"nothing\"",
         "no shape named"},
        {"enemies/enemies.json", "\"gradePointsForKill\": 3", "\"gradePointsForKill\": -3",
         "\"gradePointsForKill\" must be 0 or more"},
        {"enemies/enemies.json", "\"afterShieldLoss\": \"SelfDestroy\"",
         "\"afterShieldLoss\": \"Explode\"", "must be Nothing, SelfDestroy or RecoverShield"},
        {"enemies/enemies.json", "\"role\": \"core\"", "\"role\": \"hull\"",
         "exactly one part of role \"core\"", "\"bossParts\""},
        {"enemies/enemies.json", "\"role\": \"engine\"", "\"role\": \"wing\"",
         "\"role\" must be hull, core, engine or turret"},
        {"enemies/enemies.json", "\"dropsEngine\": true", "\"dropsEngine\": false",
         "must drop the engine", "\"bossParts\""},
        {"enemies/spawner.json", "\"type\": \"Linear\"", "\"type\": \"Cubic\"",
         "\"type\" must be Linear", "\"moneyModifier\""},
        {"levels/campaign.json", "\"time\": 25", "\"time\": -3", "seconds of 0 or more",
         "\"waves\""},
        // A level's name is shown to the player, so it comes in both languages.
        {"levels/campaign.json", "\"en\": \"The shield\"", "\"english\": \"The shield\"",
         "\"name\" must be {\"ru\": text, \"en\": text}"},
    };
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("gc-enemies-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The previous case's copy still holds its mistake, and fs::copy without an overwrite
        // option fails on files that already exist.
        fs::remove_all(dir);
        fs::copy(fs::path(GC_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
        std::string text;
        {
            std::ifstream in(dir / c.file);
            std::stringstream buffer;
            buffer << in.rdbuf();
            text = buffer.str();
        }
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        // Searching backwards from the mistake finds the nearest holding key before it, such as
        // the "waves" that precedes a bad "time".
        const std::size_t reported = c.reportedAt ? text.rfind(c.reportedAt, at) : at;
        ASSERT_NE(reported, std::string::npos);
        const int line =
            1 + static_cast<int>(std::count(text.begin(), text.begin() + reported, '\n'));
        text.replace(at, std::string(c.from).size(), c.to);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loaders read it.
        std::ofstream(dir / c.file) << text;

        const std::vector<std::string> errors = loadAll(dir.string());
        // Exactly one error also shows that a mistake does not set off further reports, in its own
        // file or in the others.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(errors[0].rfind(std::string(c.file) + ":" + std::to_string(line) + ": ", 0), 0u)
            << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
    fs::remove_all(dir);
}

}  // namespace
