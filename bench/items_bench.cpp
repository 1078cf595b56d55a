// Mutating and upgrading 10,000 items of the game's own archive, half gun details and half
// hulls: what 10,000 drops and 10,000 upgrades in the hangar cost. The goal is under 10 ms for
// each batch.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "shuttle/items/items_content.h"

namespace {

constexpr int kItems = 10000;

std::vector<std::shared_ptr<Items::Item>> droppable() {
    std::vector<std::string> errors;
    const Items::ItemsContent content =
        Items::loadItemsContent(std::string(GC_SOURCE_DIR) + "/content", errors);
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::vector<std::shared_ptr<Items::Item>> out;
    for (const auto& item : content.items) {
        if (item && item->type != Items::ItemTypes::Gadgets) out.push_back(item);
    }
    return out;
}

struct Setup {
    platform::Engine engine{7};
    std::vector<std::shared_ptr<Items::Item>> templates = droppable();
    std::vector<Items::ItemPtr> owned;
    Setup() { owned.reserve(kItems); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void MutateTenThousand(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        // Freeing the last batch is not part of mutating this one.
        state.PauseTiming();
        s.owned.clear();
        state.ResumeTiming();
        for (int i = 0; i < kItems; ++i) {
            const auto rarity = static_cast<Items::RarityTypes>(i % 5);
            s.owned.push_back(s.templates[i % s.templates.size()]->Mutate(rarity));
        }
        benchmark::DoNotOptimize(s.owned.data());
    }
    state.counters["items"] = kItems;
}
BENCHMARK(MutateTenThousand)->Unit(benchmark::kMillisecond);

void UpgradeTenThousand(benchmark::State& state) {
    Setup& s = setup();
    if (s.owned.size() != kItems) {
        s.owned.clear();
        for (int i = 0; i < kItems; ++i) {
            s.owned.push_back(s.templates[i % s.templates.size()]->Mutate(
                static_cast<Items::RarityTypes>(i % 5)));
        }
    }
    for (auto _ : state) {
        for (const Items::ItemPtr& item : s.owned) item->Upgrade();
        benchmark::ClobberMemory();
    }
    state.counters["items"] = kItems;
}
BENCHMARK(UpgradeTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
