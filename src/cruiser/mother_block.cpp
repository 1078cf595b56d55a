/*
 * Registers the core block on the map and, when it dies, ends the run. Kill does the bookkeeping
 * first, then hands the remaining blocks to DestroyEverything on a host that outlives the core,
 * and destroys the core itself last. The core must leave AllBlocks before that task starts,
 * because the first batch dies inside the starting call.
 */
#include "cruiser/mother_block.h"

#include <algorithm>
#include <cmath>

#include "core/common_collections.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "core/services/camera_shake.h"
#include "core/services/game_statistics.h"
#include "core/services/level_saves.h"
#include "core/services/service.h"
#include "cruiser/block_registry.h"
#include "cruiser/cell_map.h"

namespace {
constexpr const char* kEndlessSaveFile = "endless.save";
// The slow-down to cruiser speed starts this long into the end of the run.
constexpr float kSlowDownDelay = 4;
}  // namespace

void MotherBlock::start() {
    Common::motherBlock = this;
    // Set ahead of Block::start, so the base start already runs with the core's ID.
    def.ID = CellMap::MotherBlockID;
    Block::start();
    cruiser::occupancyMap().Fill(state->coordinate, def.size, CellMap::MotherBlockID);
}

void MotherBlock::Kill(bool /*dummy*/) {
    // The flag goes up before any side effect, so a repeated call cannot count a second death.
    if (killed || *ending_) return;
    *ending_ = true;
    if (Common::endlessMode)
        services::service<LevelSaves>().DeleteEndlessProgress(kEndlessSaveFile);
    services::service<GameStatistics>().CountDeath();
    // From here on the count and the random destruction cover only the other blocks.
    cruiser::RemoveBlock(Common::AllBlocks, this);
    if (platform::Node* screen = Common::DeathScreen.get()) screen->setActive(true);

    const int left = static_cast<int>(Common::AllBlocks.size());
    services::service<CameraShake>().Shake(1, static_cast<float>(std::clamp(left / 2, 1, 8)));
    if (platform::Behaviour* host = Common::alwaysActiveMono.get()) {
        // Integer halves: 40 blocks left give 8 seconds in 16 steps, 5 give 2 seconds in 2 steps.
        host->startTask(
            DestroyEverything(static_cast<float>(std::min(left / 2, 8)), std::min(16, left / 2)));
        Common::doSmthLater([] { Common::LerpTime(2, 40, 0.01f, false); }, kSlowDownDelay, host,
                            false);
    } else {
        Common::DebugLogError("The core block died with no always-active host to end the run");
    }
    Block::Kill(false);
}

platform::Task MotherBlock::DestroyEverything(float time, int steps) {
    // With one block or none left the caller passes 0, which would divide by zero below.
    steps = std::max(steps, 1);
    const int count = static_cast<int>(Common::AllBlocks.size());
    const int perStep = static_cast<int>(std::trunc((count + 0.5) / steps));
    Common::AllBlocks = Common::Shuffle(Common::AllBlocks);
    for (int step = 0; step < steps; ++step) {
        // The last batch takes the remainder: 40 blocks in 16 steps make 15 batches of 2 and a
        // final one of 10.
        const int batch = step < steps - 1 ? perStep : count - perStep * (steps - 1);
        // The list is tested each time because it may run out before the planned batch is done.
        for (int k = 0; k < batch && !Common::AllBlocks.empty(); ++k) {
            Block* first = Common::AllBlocks.front();
            first->Kill(false);
            // A kill always takes the block out; never pick the same one twice regardless.
            if (!Common::AllBlocks.empty() && Common::AllBlocks.front() == first) {
                Common::AllBlocks.erase(Common::AllBlocks.begin());
            }
        }
        co_await platform::wait::seconds(time / static_cast<float>(steps));
    }
}
