// The level driver: waves hidden until their delay runs out, counters that reach 0 as the
// ships die, spawn points used in turn, the level that ends when the last wave is shown and
// dead, and the spawner's scaling by level.

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/level_manager.h"
#include "enemies/mob_spawner.h"
#include "mob_fixture.h"
#include "platform/log.h"

namespace {

using mob_testing::MobTest;

class LevelDriverTest : public MobTest {
  protected:
    std::shared_ptr<platform::Template> shipTemplate;
    LevelManager* driver = nullptr;
    MobSpawner* spawner = nullptr;
    std::vector<std::string> log;
    int subscription = 0;

    void SetUp() override {
        MobTest::SetUp();
        shipTemplate = makeShip();
        subscription = platform::Log::subscribe(
            [this](const platform::LogEntry& e) { log.push_back(e.message); });
    }
    void TearDown() override {
        platform::Log::unsubscribe(subscription);
        LevelManager::chosenLevel = {};
        Common::endlessMode = false;
        Common::LevelComplete = false;
        MobTest::TearDown();
    }

    std::shared_ptr<platform::Template> makeShip() {
        auto proto = std::make_unique<platform::Node>("Ship");
        auto* entity = proto->addBehaviour<Entity>();
        entity->MaxHealth = entity->_curHealth = 10;
        entity->MoneyForKill = 10;
        auto* body = proto->addBehaviour<platform::RigidBody2D>();
        body->setGravityScale(0);
        body->setIsKinematic(true);
        auto* ship = proto->addBehaviour<SimpleMob>();
        ship->def.myGuns.resize(1);
        ship->def.myGuns[0].damage = std::vector<float>{0, 0, 0, 7, 0};
        ship->def.bullets = {shotTemplate};
        ship->def.shotsPerSec = {1};
        ship->def.bulletLifeSpan = {1};
        return std::make_shared<platform::Template>(std::move(proto));
    }

    /// A driver over one campaign level per list of waves, levels chained by their IDs.
    void startCampaign(std::vector<std::vector<Wave>> levels,
                       std::vector<glm::vec3> points = {{100, 0, 0}}) {
        platform::Node* n = engine.activeScene().createNode("LevelManager");
        spawner = n->addBehaviour<MobSpawner>();
        driver = n->addBehaviour<LevelManager>();
        driver->mobs = {shipTemplate, shipTemplate};
        driver->spawner = spawner;
        driver->GenerationPoint = std::move(points);
        driver->pointRadius = 0;
        driver->gapBetweenLevels = 2;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            Level level;
            level.ID = static_cast<int>(i) + 1;
            level.previousID = static_cast<int>(i);
            level.waves = std::move(levels[i]);
            driver->levels.push_back(std::move(level));
        }
        frames(1);
    }

    platform::Node* waveNode(int index) const {
        return driver->waveTransforms[static_cast<std::size_t>(index)].get();
    }
    int counter(int index) const { return waveNode(index)->getBehaviour<LevelWave>()->EnemyCount; }
    std::vector<SimpleMob*> ships(int index) const {
        std::vector<SimpleMob*> out;
        waveNode(index)->getBehavioursInChildren<SimpleMob>(out, true);
        return out;
    }
    void killWave(int index) {
        for (SimpleMob* ship : ships(index)) ship->node()->getBehaviour<Entity>()->Kill(false);
        frames(2);
    }
    bool logged(std::string_view text) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& m) { return m.find(text) != std::string::npos; });
    }
};

TEST_F(LevelDriverTest, EachWaveIsHiddenUntilItsDelayFromTheStartOfTheLevel) {
    startCampaign({{Wave(1, {{2, 2}}), Wave(3, {{0, 0}, {1, 1}})}});
    frames(10);  // a few frames make both waves
    ASSERT_EQ(driver->waveTransforms.size(), 2u);
    EXPECT_FALSE(waveNode(0)->activeSelf());
    EXPECT_FALSE(waveNode(1)->activeSelf());
    EXPECT_EQ(ships(0).size(), 2u);
    EXPECT_EQ(ships(1).size(), 1u);
    EXPECT_EQ(counter(0), 2);
    EXPECT_EQ(counter(1), 1);
    EXPECT_TRUE(driver->levelGenerated);

    frames(60);  // just past 1 s
    EXPECT_TRUE(waveNode(0)->activeSelf());
    EXPECT_FALSE(waveNode(1)->activeSelf());
    EXPECT_EQ(driver->WavesShown(), 1);
    frames(120);
    EXPECT_TRUE(waveNode(1)->activeSelf());
    EXPECT_EQ(driver->currentWave, 1);
    EXPECT_EQ(driver->EnemiesAlive(), 3);
}

TEST_F(LevelDriverTest, DeathsCountDownTheirOwnWaveOnly) {
    startCampaign({{Wave(0, {{3, 3}}), Wave(0, {{0, 0}, {2, 2}})}});
    frames(10);
    ships(0).front()->node()->getBehaviour<Entity>()->Kill(false);
    frames(2);
    EXPECT_EQ(counter(0), 2);
    EXPECT_EQ(counter(1), 2);
    EXPECT_EQ(driver->EnemiesAlive(), 4);
}

TEST_F(LevelDriverTest, SpawnPointsAreUsedInTurnAcrossWaves) {
    startCampaign({{Wave(0, {{1, 1}}), Wave(0, {{2, 2}})}}, {{100, 0, 0}, {-100, 0, 0}});
    frames(10);
    std::vector<float> xs;
    for (int w = 0; w < 2; ++w) {
        for (SimpleMob* ship : ships(w)) xs.push_back(ship->node()->position().x);
    }
    ASSERT_EQ(xs.size(), 3u);
    // The second wave goes on from where the first left the count. The ships fly a little
    // while their wave is made.
    EXPECT_NEAR(xs[0], 100, 0.5f);
    EXPECT_NEAR(xs[1], -100, 0.5f);
    EXPECT_NEAR(xs[2], 100, 0.5f);
    EXPECT_EQ(driver->lastPoint, 3);
}

TEST_F(LevelDriverTest, TheLevelEndsWhenTheLastWaveIsShownAndDeadThenTheNextOneStarts) {
    startCampaign({{Wave(0, {{1, 1}}), Wave(2, {{1, 1}})}, {Wave(0, {{0, 0}, {2, 2}})}});
    frames(130);  // both shown
    EXPECT_EQ(driver->WavesShown(), 2);
    EXPECT_FALSE(logged("Level passed!"));
    killWave(1);
    // The first wave's survivor does not hold the level up.
    EXPECT_TRUE(logged("Level passed!"));
    EXPECT_EQ(driver->thisLevel, 1u);
    frames(40);  // the gap less 1.5 s, then the next level's waves
    ASSERT_EQ(driver->waveTransforms.size(), 1u);
    EXPECT_EQ(ships(0).size(), 2u);
    EXPECT_EQ(counter(0), 2);
}

TEST_F(LevelDriverTest, ALastWaveOfNoShipsEndsTheLevelAsSoonAsItIsShown) {
    startCampaign({{Wave(1, {{0, 0}})}});
    frames(30);
    EXPECT_FALSE(logged("Level passed!"));
    frames(40);
    EXPECT_TRUE(logged("Level passed!"));
    EXPECT_TRUE(logged("End of game."));  // no level follows
}

TEST_F(LevelDriverTest, TheBossLevelWaitsForItsOwnGoal) {
    Common::LevelComplete = true;  // left over from a level played before in this process
    startCampaign({{Wave(0, {{0, 0}})}, {Wave(0, {{0, 0}})}});
    for (Level& level : driver->levels) level.waitForCommonCompleteToEnd = true;
    frames(20);
    EXPECT_FALSE(logged("Level passed!"));
    Common::LevelComplete = true;
    frames(2);
    EXPECT_TRUE(logged("Level passed!"));
    frames(60);  // the next boss level is out, and its goal is not yet reached
    EXPECT_EQ(driver->WavesShown(), 1);
    EXPECT_FALSE(logged("End of game."));
    Common::LevelComplete = true;
    frames(2);
    EXPECT_TRUE(logged("End of game."));
}

TEST_F(LevelDriverTest, AStoppedDriverNeverEndsItsLevel) {
    startCampaign({{Wave(0, {{0, 0}})}});
    static_cast<LevelDriver*>(driver)->StopUpdate();
    frames(20);
    EXPECT_FALSE(logged("Level passed!"));
}

TEST_F(LevelDriverTest, AnEndlessLevelEndsIntoTheNextGeneratedOne) {
    LevelManager::chosenLevel = {.endless = true, .number = 2};
    platform::Node* n = engine.activeScene().createNode("LevelManager");
    spawner = n->addBehaviour<MobSpawner>();
    driver = n->addBehaviour<LevelManager>();
    driver->mobs = {shipTemplate};
    driver->spawner = spawner;
    driver->GenerationPoint = {{100, 0, 0}};
    driver->endlessGenerator.mobs = {EndlessGenerator::MobAsymptotics{}};
    driver->endlessGenerator.FirstWaveDelay = 0;
    driver->endlessGenerator.waveNumberFunction.Multiplyer = 0;  // one wave
    frames(5);
    ASSERT_EQ(driver->waveTransforms.size(), 1u);
    EXPECT_TRUE(Common::endlessMode);
    EXPECT_EQ(driver->SpawnLevel(), 3);
    killWave(0);
    EXPECT_TRUE(logged("Level passed!"));
    EXPECT_EQ(driver->thisLevelNumber, 3);
    frames(5);
    ASSERT_EQ(driver->waveTransforms.size(), 1u);
    EXPECT_GT(counter(0), 0);  // the next level's wave, made at once
    EXPECT_EQ(driver->SpawnLevel(), 4);
}

TEST_F(LevelDriverTest, NoLevelDataIsLoggedAndNothingIsMade) {
    startCampaign({});
    EXPECT_TRUE(logged("Lacking level data: level cannot be loaded"));
    EXPECT_TRUE(driver->waveTransforms.empty());
}

TEST_F(LevelDriverTest, SpawnLevelFollowsTheLevelKind) {
    startCampaign({{Wave(0, {})}, {Wave(0, {})}, {Wave(0, {})}});
    driver->thisLevel = 2;
    driver->thisLevelNumber = 2;
    EXPECT_EQ(driver->SpawnLevel(), 2);  // difficulty -1: the index
    driver->levels[2].difficulty = 7;
    EXPECT_EQ(driver->SpawnLevel(), 7);
    EXPECT_EQ(driver->BossLevel(), 7);
    driver->thisLevel.reset();
    driver->thisLevelNumber = 4;
    driver->endlessDifficulty = 1;
    EXPECT_EQ(driver->SpawnLevel(), 5);  // endless: the number plus the offset
    EXPECT_EQ(driver->BossLevel(), 4);   // endless: the number, with no campaign level to ask
}

// Money grows with the spawn level itself, gun damage and armour with its rounded share.
TEST_F(LevelDriverTest, TheSpawnerScalesMoneyByTheLevelAndGunsAndArmourByItsShare) {
    struct Case {
        int level;
        float money, attackAndArmour;
    };
    const Case cases[] = {
        {5, 15, 3},  // 0.5 x 5 = 2.5 rounds to the even 2
        {7, 17, 5},  // 3.5 rounds to 4
        {0, 10, 1},
    };
    MobSpawner spawnerValues;
    spawnerValues.moneyModifier.Multiplyer = 0.1f;  // 1 + 0.1 L
    spawnerValues.attackModifier.Multiplyer = 1;    // 1 + L
    spawnerValues.armorModifier.Multiplyer = 1;
    for (const Case& c : cases) {
        Entity* e = spawnerValues.SpawnMob(*shipTemplate, {0, 0, 0}, 0, wave->node(), c.level);
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(e->MoneyForKill, static_cast<int>(std::trunc(c.money + 0.5f)));
        const SimpleMob* ship = e->node()->getBehaviour<SimpleMob>();
        EXPECT_FLOAT_EQ((*ship->def.myGuns[0].damage)[3], 7 * c.attackAndArmour);
        // Armour 0 counts as 1, so scaling always gives some.
        EXPECT_FLOAT_EQ(e->Armor, c.attackAndArmour);
    }
    // The template itself stays as authored.
    EXPECT_EQ(shipTemplate->prototype().getBehaviour<Entity>()->MoneyForKill, 10);
}

TEST_F(LevelDriverTest, ATemplateWithoutAShipIsMadeButNotScaled) {
    auto proto = std::make_unique<platform::Node>("Rock");
    proto->addBehaviour<Entity>()->MoneyForKill = 3;
    const platform::Template rock(std::move(proto));
    MobSpawner spawnerValues;
    spawnerValues.moneyModifier.Multiplyer = 5;
    EXPECT_EQ(spawnerValues.SpawnMob(rock, {0, 0, 0}, 0, wave->node(), 3), nullptr);
    EXPECT_NE(wave->node()->find("Rock"), nullptr);
}

}  // namespace
