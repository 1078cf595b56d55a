// What the level bootstrap does for the cruiser: a new level starts with no blocks, an empty
// occupancy map, and the energy network finding blocks through the grid.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "../platform/engine_fixture.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/cell_map.h"
#include "cruiser/grid_cell_lookup.h"
#include "energy/energy_manager.h"
#include "level/common_stuff.h"
#include "platform/files.h"

namespace {

class BootstrapBlocksTest : public platform::testing::EngineTest {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-cruiser-boot-" + std::to_string(getpid()));
    void SetUp() override { platform::files::setDataDirectory(dir); }
    void TearDown() override {
        engine.startScene("Empty", {});
        Common::AllBlocks.clear();
        EnergyManager::SetCellLookup(nullptr);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(BootstrapBlocksTest, ANewLevelStartsWithoutBlocksOnAnEmptyMap) {
    // Left over from elsewhere: a listed block that outlives the scene change.
    const auto stray = std::make_unique<Block>();
    Common::AllBlocks.push_back(stray.get());
    cruiser::occupancyMap().Set({50, 50}, 5);
    scene([&](platform::Scene& s) { s.createNode("CommonStuff")->addBehaviour<CommonStuff>(); });
    EXPECT_TRUE(Common::AllBlocks.empty());
    EXPECT_EQ(cruiser::occupancyMap().Get({50, 50}), 0);
    EXPECT_EQ(EnergyManager::cellLookup(), &cruiser::gridCellLookup());
}

}  // namespace
