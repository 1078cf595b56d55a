#include <gtest/gtest.h>

#include "energy_fixture.h"

namespace {

using energy_testing::EnergyTest;

// A station that gains 0.5 per step and never fills counts the steps.
class ManagementTest : public EnergyTest {
  protected:
    PowerStation* counter = nullptr;
    void SetUp() override {
        EnergyTest::SetUp();
        counter = make<PowerStation>({10, 10}, 1e9f, 0);
    }
    int steps() const { return static_cast<int>(counter->Energy() / 0.5f + 0.5f); }
};

TEST_F(ManagementTest, TheFirstStepRunsInsideTheStartCall) {
    host->startTask(EnergyManager::management());
    EXPECT_EQ(steps(), 1);
}

TEST_F(ManagementTest, NothingMoreRunsWhileTimeStandsStill) {
    engine.time().setTimeScale(0);
    host->startTask(EnergyManager::management());
    frames(120);
    EXPECT_EQ(steps(), 1);
    engine.time().setTimeScale(1);
    frames(12);  // 0.2 s
    EXPECT_EQ(steps(), 3);
}

TEST_F(ManagementTest, LateWakeUpsShortenTheNextWait) {
    // Frames of 0.07 s wake the task late every time; with the lateness taken off the next
    // wait it still keeps to ten steps a second (a plain 0.1 s wait would give about seven).
    host->startTask(EnergyManager::management());
    frames(30, 0.07f);  // 2.1 s
    EXPECT_GE(steps(), 21);
    EXPECT_LE(steps(), 23);
}

TEST_F(ManagementTest, TheTaskStopsWithItsBehaviour) {
    host->startTask(EnergyManager::management());
    host->node()->setActive(false);
    frames(60);
    EXPECT_EQ(steps(), 1);
}

}  // namespace
