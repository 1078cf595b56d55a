// The endless generator with the shipped content: the waves of one level, at level 1,000 (goal:
// under 1 ms) and beside it at levels 10 and 100.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "enemies/level_content.h"
#include "enemies/level_manager.h"
#include "platform/random.h"

namespace {

// Content is loaded once, before the timed loop; each iteration then generates the level afresh
// from one continuing random stream, and the wave and ship counts of the last iteration become the
// counters.
void BM_EndlessGenerateLevel(benchmark::State& state) {
    std::vector<std::string> errors;
    const std::size_t kinds = LevelManager::mobsNames.size();
    const EndlessGenerator generator =
        enemy_content::loadEndless(std::string(GC_SOURCE_DIR) + "/content", kinds, errors);
    // Returning here keeps the loop from timing a generator whose content failed to load.
    if (!errors.empty()) {
        state.SkipWithError(errors.front().c_str());
        return;
    }
    // The fixed seed makes every call of this function start from the same sequence.
    platform::Random random(1);
    const int level = static_cast<int>(state.range(0));
    std::size_t ships = 0;
    std::size_t waves = 0;
    for (auto _ : state) {
        auto result = generator.GenerateLevel(level, kinds, random);
        waves = result->size();
        // Reset per iteration, so the sum covers one level: entries with x of 2 and 3 give 5.
        ships = 0;
        for (const Wave& w : *result) {
            for (const Vector2Int r : w.ships) ships += static_cast<std::size_t>(r.x);
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["waves"] = static_cast<double>(waves);
    state.counters["ships"] = static_cast<double>(ships);
}
BENCHMARK(BM_EndlessGenerateLevel)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
