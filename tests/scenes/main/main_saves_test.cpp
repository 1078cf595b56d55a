// The battle scene's saves: a passed campaign level is recorded, the next level starts with
// the cruiser and money its previous one ended with, an endless run resumes where it was
// saved, and a damaged save is set aside with a line for the player.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../../platform/engine_fixture.h"
#include "../../support/dialogues_watched.h"
#include "combat/entity.h"
#include "combat/entity_registry.h"
#include "core/common_state.h"
#include "cruiser/block_registry.h"
#include "cruiser/cell_map.h"
#include "cruiser/layout/ship_saver.h"
#include "enemies/level_manager.h"
#include "energy/energy_manager.h"
#include "level/save_text_keys.h"
#include "persistence/saves/campaign_progress.h"
#include "persistence/saves/endless_saver.h"
#include "persistence/saves/general_saver.h"
#include "persistence/saves/save_guard.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/ui/text_label.h"
#include "scenes/main/main_scene.h"

namespace {

namespace cps = CampaignProgressSaver;
using ShipLayout::SerializableCell;

// The core, a power station right of it, a cannon above it and a copper wire from the
// station to the cannon, as the turret demo builds them.
ShipLayout::Ship demoCruiser() {
    ShipLayout::Ship ship;
    // The saved cell is a block's first cell, not its whole footprint: the station saved at {101,
    // 100} also covers {102, 101}, and the cannon at {100, 101} still fits beside it.
    ship.blocks = std::vector<ShipLayout::SaveBlock>{
        {99, SerializableCell({100, 100}), 0},
        {11, SerializableCell({101, 100}), 0},
        {100, SerializableCell({100, 101}), 0},
    };
    // Each end repeats the saved cell of a block above, so moving a block in this list means
    // moving the wire's end with it.
    ship.wires = std::vector<ShipLayout::SaveWire>{{SerializableCell({101, 100}),
                                                    SerializableCell({100, 101}),
                                                    SerializableCell({0, 0}), 201}};
    return ship;
}

// A test writes its save files first and calls start() afterwards, because the scene takes up the
// saves as it comes to life. The data folder is empty when the test body begins.
class MainSaves : public platform::testing::EngineTest {
  protected:
    // The process id keeps tests that run at the same time in separate processes out of each
    // other's saves.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-main-saves-" + std::to_string(getpid()));

    void SetUp() override {
        EngineTest::SetUp();
        // A run that was cut short may have left files under the same process id. Removing a
        // folder that does not exist is no error.
        std::filesystem::remove_all(dir);
        platform::files::setDataDirectory(dir);
        test_support::markDialoguesWatched();
        platform::Screen::width = 1280;
        platform::Screen::height = 720;
        platform::Log::setStderrEnabled(false);
        // These are globals that outlive the engine, so without the resets a test would begin with
        // the records and notices of the one before it in the same process.
        cps::currentSession.reset();
        GeneralSaver::currentData.reset();
        saves::ResetNotices();
    }
    void TearDown() override {
        platform::Log::setStderrEnabled(true);
        LevelManager::chosenLevel = {};
        Common::endlessMode = false;
        cps::currentSession.reset();
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    // The level choice goes into the globals before the scene loads, so the scene's behaviours
    // find it when they start. The frame of zero length starts them without any game time passing.
    void start(LevelChoice choice) {
        LevelManager::chosenLevel = choice;
        Common::endlessMode = choice.endless;
        scenes::registerMainScene(engine);
        engine.loadScene("Main");
        engine.frame(0);
    }
    LevelManager* driver() {
        return engine.activeScene().root()->getBehaviourInChildren<LevelManager>();
    }
};

TEST_F(MainSaves, ThePreviousLevelsRecordRebuildsTheCruiserAndItsMoney) {
    cps::CampaignData campaign;
    campaign.levels->push_back({demoCruiser(), 321, 1, 0});
    SaveFile::write(cps::kFileName, campaign);

    // The choice counts levels from zero while the records count from one: number 1 is the second
    // level, and the record it builds on is the one with level ID 1.
    start({.endless = false, .number = 1});  // the second level follows the first
    frames(5);                               // the wires come two frames after the blocks
    EXPECT_EQ(Common::Money(), 321);
    ASSERT_EQ(Common::AllBlocks.size(), 3u);
    EXPECT_EQ(cruiser::occupancyMap().Get({102, 101}), 11);  // the station's far corner
    EXPECT_EQ(cruiser::occupancyMap().Get({100, 100}), 99);
    ASSERT_EQ(EnergyManager::wireConnections.size(), 1u);
    // The same blocks (the core registers last) and the same wire.
    ShipLayout::Ship rebuilt = ShipSaver::CollectShipData();
    auto byId = [](const auto& a, const auto& b) { return a.ID < b.ID; };
    // Equality depends on the order of the blocks, and the registry's order differs from the saved
    // one. Both lists are brought to 11, 99, 100; the IDs are all different, so the order is
    // unambiguous.
    std::sort(rebuilt.blocks->begin(), rebuilt.blocks->end(), byId);
    ShipLayout::Ship stored = demoCruiser();
    std::sort(stored.blocks->begin(), stored.blocks->end(), byId);
    EXPECT_EQ(rebuilt, stored);
}

TEST_F(MainSaves, APassedCampaignLevelIsRecordedWithTheCruiserAndMoney) {
    start({});
    frames(60 * 80);  // every wave shows
    ASSERT_EQ(driver()->WavesShown(), 3);
    // The loop walks a copy, since a kill may take the enemy out of the registry while it is being
    // walked. A reference whose enemy is already gone gives null and is skipped.
    for (const auto& enemy : std::vector(Common::AllEnemies)) {
        if (Entity* e = enemy.get()) e->Kill(false);
    }
    frames(3);
    ASSERT_EQ(cps::currentSession->levels->size(), 1u);
    // This has to be a copy: loading the save below replaces the session that a reference would
    // point into.
    const cps::LevelData record = cps::currentSession->levels->front();
    EXPECT_EQ(record.levelID, 1);
    EXPECT_EQ(record.ship, ShipSaver::CollectShipData());

    // Reading the file back replaces the session in memory, so the checks that follow prove what
    // was written to disk.
    cps::LoadCampaignSave(cps::kFileName);
    ASSERT_NE(cps::FindLevel(*cps::currentSession, 1), nullptr);
    EXPECT_EQ(cps::FindLevel(*cps::currentSession, 1)->money, record.money);
    EXPECT_TRUE(std::filesystem::exists(dir / "general.save"));
}

TEST_F(MainSaves, AnEndlessRunResumesAtItsSavedLevel) {
    SaveFile::write(EndlessSaver::kFileName, EndlessSaver::EndlessWorldData{4, 777, demoCruiser()});
    // The choice says level 0 and the save says 4, so the 4 expected below can come from the save
    // alone.
    start({.endless = true, .number = 0});
    frames(5);
    EXPECT_EQ(driver()->thisLevelNumber, 4);
    EXPECT_EQ(Common::Money(), 777);
    EXPECT_EQ(Common::AllBlocks.size(), 3u);
}

TEST_F(MainSaves, ADamagedGeneralSaveIsSetAsideAndThePlayerTold) {
    // SetUp removed the folder, and an output stream does not create missing directories.
    std::filesystem::create_directories(dir);
    // The length is given because the text starts with a zero byte: built from the bare literal,
    // the string would end there and be empty.
    std::ofstream(dir / "general.save", std::ios::binary) << std::string("\0\1\0\0\0", 5);
    start({});
    frames(3);
    const auto* line = engine.activeScene().root()->find("Canvas/SaveNotice");
    ASSERT_NE(line, nullptr);
    const std::string text = line->getBehaviour<platform::TextLabel>()->text();
    EXPECT_NE(text.find(texts::Text(save_text::kGeneral)), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir / "general.save"));
    int setAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        // The comparison adds 1 for a matching name and 0 for any other, so the sum counts the
        // files set aside.
        setAside += e.path().filename().string().starts_with("general.save.damaged-");
    }
    EXPECT_EQ(setAside, 1);
}

}  // namespace
