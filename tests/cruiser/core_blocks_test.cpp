// The core block, whose death ends the run, and the battery block, whose energy soaks hits.

#include <gtest/gtest.h>

#include <cmath>

#include "../support/service_double.h"
#include "core/services/camera_shake.h"
#include "core/services/game_statistics.h"
#include "core/services/level_saves.h"
#include "cruiser/mother_block.h"
#include "cruiser/power_block.h"
#include "cruiser_fixture.h"
#include "energy/power_node.h"

namespace {

using Common::SearchTypes;
using cruiser_testing::CruiserTest;

// Looks only at the direct children of the scene root.
bool noIslandNodes(platform::Engine& engine) {
    for (const auto& child : engine.activeScene().root()->children()) {
        if (child->name() == "Island") return false;
    }
    return true;
}

class CoreBlockTest : public CruiserTest {
  protected:
    platform::Node* deathScreen = nullptr;
    // One object stands in for three services and records what the core's death asks of them. It
    // is declared before the installers below, so it is destroyed after them.
    struct Watchers : GameStatistics, LevelSaves, CameraShake {
        int deaths = 0;
        std::vector<std::string> deletedSaves;
        std::vector<std::pair<float, float>> shakes;
        void CountDeath() override { ++deaths; }
        void DeleteEndlessProgress(const std::string& f) override { deletedSaves.push_back(f); }
        void Shake(float a, float d) override { shakes.emplace_back(a, d); }
    } watchers;
    InstalledService<GameStatistics> statistics{watchers};
    InstalledService<LevelSaves> saves{watchers};
    InstalledService<CameraShake> camera{watchers};
    int& deaths = watchers.deaths;
    std::vector<std::string>& deletedSaves = watchers.deletedSaves;
    std::vector<std::pair<float, float>>& shakes = watchers.shakes;

    void SetUp() override {
        CruiserTest::SetUp();
        deathScreen = engine.activeScene().createNode("DeathScreen");
        // Starts hidden, so finding it active later means the core's death showed it.
        deathScreen->setActive(false);
        Common::DeathScreen = deathScreen;
    }
};

TEST_F(CoreBlockTest, TheCoreMarksItsFootprintNinetyNine) {
    auto* core = add<MotherBlock>({50, 50}, {2, 2}, SearchTypes::Cross4x4thick);
    frames(1);
    EXPECT_EQ(Common::motherBlock.get(), core);
    EXPECT_EQ(core->def.ID, 99);
    for (Vector2Int cell : {Vector2Int{50, 50}, {51, 50}, {50, 51}, {51, 51}}) {
        EXPECT_EQ(cruiser::occupancyMap().Get(cell), 99);
    }
    EXPECT_EQ(cruiser::occupancyMap().Get({52, 50}), 0);
    EXPECT_EQ(Common::AllBlocks, std::vector<Block*>{core});
}

// Runs the same death in normal and endless mode. Only the endless run may delete its saved
// progress.
TEST_F(CoreBlockTest, TheCoreDeathEndsTheRun) {
    struct Case {
        bool endless;
        std::vector<std::string> deleted;
    } cases[] = {{false, {}}, {true, {"endless.save"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endless);
        Common::endlessMode = c.endless;
        // Both passes share one fixture, so the records, the screen and the time scale go back to
        // their starting state.
        deaths = 0;
        deletedSaves.clear();
        shakes.clear();
        deathScreen->setActive(false);
        engine.time().setTimeScale(1);
        // The core at the left end of a row of 11 more blocks.
        auto* core = add<MotherBlock>({49, 50});
        std::vector<platform::Ref<Block>> rest;
        for (int x = 50; x < 61; ++x) rest.emplace_back(add({x, 50}));
        frames(1);
        // The second Kill must change nothing, so one death is counted and a save is deleted at
        // most once.
        core->Kill(true);
        core->Kill(true);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(deletedSaves, c.deleted);
        EXPECT_TRUE(deathScreen->activeSelf());
        EXPECT_TRUE(core->killed);
        // 11 left: shaken for 5 s; then destroyed in 5 batches over 5 s, 2 at once.
        ASSERT_FALSE(shakes.empty());
        EXPECT_EQ(shakes.front(), (std::pair<float, float>{1, 5}));
        // The first two of the 11 die inside Kill itself, before a frame runs. The core is no
        // longer in the list.
        EXPECT_EQ(Common::AllBlocks.size(), 9u);
        // Blocks cut off by the core's death must not be split off as islands while they wait for
        // their batch.
        EXPECT_TRUE(noIslandNodes(engine));
        // Batches come one second apart, starting at 0, so the fifth is due at 4 s. It takes the
        // last 3 blocks.
        runFor(4.05f);
        EXPECT_TRUE(Common::AllBlocks.empty());
        // The slow-down starts after 4 s and takes 2 real seconds.
        for (int i = 0; i < 200 && engine.time().timeScale() > 0.011f; ++i) frames(1);
        EXPECT_NEAR(engine.time().timeScale(), 0.01f, 1e-4);
        for (const auto& b : rest) EXPECT_FALSE(b);
        // A new scene clears the first pass away. The host and the death screen go with the old
        // one, so both are made again and the shared pointers are set to the new ones.
        engine.startScene("Next", [&](platform::Scene& s) {
            host = s.createNode("Always")->addBehaviour<cruiser_testing::Host>();
            deathScreen = s.createNode("DeathScreen");
        });
        Common::alwaysActiveMono = host;
        Common::DeathScreen = deathScreen;
    }
}

TEST_F(CoreBlockTest, DestroyEverythingKillsInEvenBatchesWithTheRemainderLast) {
    // 11 blocks in 5 batches make 2 each, and the remainder of 1 joins the last, giving 2, 2, 2, 2
    // and 3.
    for (int x = 50; x < 61; ++x) add({x, 50});
    frames(1);
    const double start = engine.time().time();
    host->startTask(MotherBlock::DestroyEverything(4, 5));
    EXPECT_EQ(Common::AllBlocks.size(), 9u);  // the first batch inside the call
    // 4 seconds over 5 batches is one every 0.8 s. The checks come in pairs just before and just
    // after each batch at 0.8, 1.6, 2.4 and 3.2 s.
    const struct {
        double at;
        std::size_t left;
    } checks[] = {{0.75, 9}, {0.85, 7}, {1.55, 7}, {1.65, 5},
                  {2.35, 5}, {2.45, 3}, {3.15, 3}, {3.25, 0}};
    for (const auto& check : checks) {
        while (engine.time().time() - start < check.at) frames(1);
        EXPECT_EQ(Common::AllBlocks.size(), check.left) << check.at;
    }
}

TEST_F(CoreBlockTest, ACoreOnTheLighterSideFloatsAndEndsTheRunWhenItBlowsUp) {
    //  #C.####  with the gap a link that goes
    Block* left = add({49, 50});
    auto* core = add<MotherBlock>({50, 50});
    Block* link = add({51, 50});
    for (int x = 52; x < 56; ++x) add({x, 50});
    frames(1);
    // Losing the link leaves 2 blocks on the core's side and 4 on the other. The smaller side
    // floats, even though it holds the core.
    link->Kill(true);
    EXPECT_TRUE(core->state->isFloating);
    EXPECT_TRUE(left->state->isFloating);
    // A floating block gives up its cells on the occupancy map.
    EXPECT_EQ(cruiser::occupancyMap().Get({50, 50}), 0);
    EXPECT_FALSE(deathScreen->activeSelf());
    // Floating alone does not end the run. The death is counted only once the core blows up,
    // within 5.1 s.
    runFor(5.1f);
    EXPECT_TRUE(deathScreen->activeSelf());
    EXPECT_EQ(deaths, 1);
}

class BatteryTest : public CruiserTest {
  protected:
    PowerBlock* battery = nullptr;
    PowerNode* store = nullptr;

    void SetUp() override {
        CruiserTest::SetUp();
        battery = add<PowerBlock>({50, 50});
        // The store is added before the first frame and is half full, 5 of 10, so a test can see
        // it both drained and left over.
        store = battery->node()->addBehaviour<PowerNode>();
        store->maxEnergy = 10;
        store->_energy = 5;
        frames(1);
    }
};

TEST_F(BatteryTest, StoredEnergySoaksTheReducedHitTypeByType) {
    // In the first case the store pays 3 and has 2 left for the second type, so 2 of its 4 reach
    // the health, 10 to 8. In the second, a resist of 0.5 halves the hit to 2 and the store keeps
    // 3.
    struct Case {
        const char* name;
        std::vector<float> hit;
        float resist0;
        bool disabled;
        float energyAfter;
        float healthAfter;
    } cases[] = {
        {"energy covers the first type, part of the second", {3, 4, 0, 0, 0}, 0, false, 0, 8},
        {"resists apply before the energy", {4, 0, 0, 0, 0}, 0.5f, false, 3, 10},
        {"a zero entry does not end the soaking", {0, 2, 0, 1, 0}, 0, false, 2, 10},
        {"healing passes through", {-2, 1, 0, 0, 0}, 0, false, 4, 10},
        {"a disabled store soaks nothing", {3, 0, 0, 0, 0}, 0, true, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->_energy = 5;
        // An end time far ahead keeps the store disabled for the whole case, and -1 is already
        // past.
        store->disableEndTime = c.disabled ? 1e9f : -1;
        battery->resists[0] = c.resist0;
        battery->SetHealth(9);
        battery->SetHealth(10);
        // Hits a copy, so a change made to the caller's vector would show against the case's own
        // values.
        const std::vector<float> sent = c.hit;
        battery->GetDamage(sent);
        EXPECT_EQ(sent, c.hit);  // the caller's vector is left alone
        EXPECT_FLOAT_EQ(store->_energy, c.energyAfter);
        EXPECT_FLOAT_EQ(battery->Health(), c.healthAfter);
    }
}

TEST_F(BatteryTest, WithoutAStoreTheHitLandsInFull) {
    // This battery has no PowerNode, so the hit of 3 goes straight to its health, 10 to 7.
    Block* plain = add<PowerBlock>({60, 60});
    frames(1);
    plain->GetDamage(std::vector<float>{3, 0, 0, 0, 0});
    EXPECT_FLOAT_EQ(plain->Health(), 7);
}

TEST_F(BatteryTest, TheSpriteShowsTheFillEachPhysicsStep) {
    auto* sprite = battery->node()->addBehaviour<platform::SpriteRenderer>();
    battery->powerDef.spriteRenderer = sprite;
    frames(1);
    EXPECT_EQ(sprite->color, glm::vec4(1, 1, 1, 1));  // tint off
    battery->powerDef.UseColorTint = true;
    frames(1);
    // The tint lowers green and blue by the filled share. At 5 of 10 they are 0.5, and a full
    // store leaves pure red.
    EXPECT_EQ(sprite->color, glm::vec4(1, 0.5f, 0.5f, 1));
    store->_energy = 10;
    frames(1);
    EXPECT_EQ(sprite->color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
