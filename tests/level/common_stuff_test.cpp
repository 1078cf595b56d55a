/*
 * Checks what the level bootstrap leaves behind once a scene containing it has started. Each test
 * prepares its conditions first, such as leftovers in the registries, a marker file or a missing
 * mouse, because the bootstrap reads them as it starts. It then calls start() and reads the
 * results from the process-wide Common state and from the engine's clock and tasks.
 */
#include "level/common_stuff.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../platform/engine_fixture.h"
#include "combat/entity_registry.h"
#include "enemies/shield_mob.h"
#include "energy/energy_manager.h"
#include "platform/files.h"

namespace {

// Gives each test an empty data directory of its own and zero money and grade points, so saved
// values cannot pass from one test to another.
class BootstrapTest : public platform::testing::EngineTest {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's directory.
        dir = std::filesystem::temp_directory_path() /
              ("gc-bootstrap-" + std::to_string(getpid()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        platform::files::setDataDirectory(dir);
        Common::SetMoney(0);
        Common::SetGradePoints(0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    CommonStuff* start(std::int64_t startMoney) {
        CommonStuff* stuff = nullptr;
        // The fields are filled inside the builder, so they are already set when the bootstrap
        // starts and uses them.
        scene([&](platform::Scene& s) {
            stuff = s.createNode("CommonStuff")->addBehaviour<CommonStuff>();
            stuff->StartMoney = startMoney;
            stuff->moneyText = s.createNode("Money")->addBehaviour<platform::TextLabel>();
        });
        return stuff;
    }
};

// Stopping time means a time scale of 0 only; the fixed step set beforehand must survive. The
// money label groups thousands and adds " K" without dividing: 123456 reads "123,456 K".
TEST_F(BootstrapTest, StopsTimeRegistersTheSceneAndShowsTheStartMoney) {
    engine.time().setFixedDeltaTime(1.0f / 60);
    CommonStuff* stuff = start(123456);
    EXPECT_EQ(engine.time().timeScale(), 0);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 1.0f / 60);  // left as it was
    EXPECT_EQ(Common::commonStuff.get(), stuff);
    EXPECT_EQ(Common::alwaysActiveMono.get(), stuff);
    EXPECT_EQ(Common::Money(), 123456);
    EXPECT_EQ(Common::moneyText->text(), "123,456 K");
    EXPECT_NE(Common::_prBlock, nullptr);
}

TEST_F(BootstrapTest, ALevelStartsWithEmptyRegistriesAndTheEnergyStepRunning) {
    // These lists outlive a scene, so each gets a leftover entry that the new level has to clear.
    Common::AllEnemies.push_back(nullptr);
    Common::AllPlayerEn.push_back(nullptr);
    EnergyManager::powerNodes.push_back(nullptr);
    Common::shieldMobs.emplace_back();
    CommonStuff* stuff = start(0);
    EXPECT_TRUE(Common::shieldMobs.empty());
    EXPECT_TRUE(Common::AllEnemies.empty());
    EXPECT_TRUE(Common::AllPlayerEn.empty());
    EXPECT_TRUE(EnergyManager::powerNodes.empty());
    // The energy step and the first mode change, three frames in, are the bootstrap's own
    // tasks: they stop with the scene.
    EXPECT_EQ(engine.tasks().runningCount(), 2u);
    engine.destroy(stuff->node());
    // The tasks are counted after a frame has passed since the node was destroyed.
    frames(1);
    EXPECT_EQ(engine.tasks().runningCount(), 0u);
}

// The marker is in place before the start. With it the start money of 50 gives way to 999999999,
// and the grade points, zeroed in SetUp, get the same amount.
TEST_F(BootstrapTest, TheCheatMarkerOverridesMoneyAndGradePoints) {
    std::ofstream(dir / "wabblequint7.txt") << "";
    start(50);
    EXPECT_EQ(Common::Money(), 999999999);
    EXPECT_EQ(Common::GradePoints(), 999999999);
}

TEST_F(BootstrapTest, WithoutTheMarkerTheStartMoneyStands) {
    start(50);
    EXPECT_EQ(Common::Money(), 50);
    EXPECT_EQ(Common::GradePoints(), 0);
}

TEST_F(BootstrapTest, ATouchOnlyDeviceAimsAtSixtyFrames) {
    engine.input().setMousePresent(false);
    start(0);
    EXPECT_EQ(engine.time().targetFrameRate(), 60);
}

}  // namespace
