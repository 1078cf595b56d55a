// The energy readout after a step on a 1,000-node network: forty networks of a station, a
// junction box with four wireless receivers and wired chains. Printed per readout.

#include <benchmark/benchmark.h>

#include "energy/energy_graph.h"
#include "energy/energy_readout.h"

namespace {

energy::EnergyGraph thousandNodes() {
    energy::EnergyGraph g;
    constexpr std::uint32_t kNodes = 1000, kPerNetwork = 25;
    g.nodes.resize(kNodes, {5, 100});
    for (std::uint32_t base = 0; base < kNodes; base += kPerNetwork) {
        g.stations.push_back({base, 5});
        const auto first = static_cast<std::uint32_t>(g.receivers.size());
        for (std::uint32_t k = 2; k < 6; ++k) g.receivers.push_back(base + k);
        g.sends.push_back({base + 1, 6, first, 4, 0});
        for (std::uint32_t i = base; i + 1 < base + kPerNetwork; ++i) {
            if (i == base + 1) continue;
            g.casters.push_back({i, false, static_cast<std::uint32_t>(g.edges.size()), 1});
            g.edges.push_back({i, i + 1, 4});
        }
    }
    g.roundGave.assign(g.receivers.size(), 0);
    return g;
}

void readoutAfterStep(benchmark::State& state) {
    energy::EnergyGraph g = thousandNodes();
    energy::EnergyReadout readout;
    readout.beforeStep(g, true);
    readout.afterStep(g, 0.1f);
    for (auto _ : state) {
        readout.beforeStep(g, false);
        readout.afterStep(g, 0.1f);
        benchmark::DoNotOptimize(readout.networks().data());
    }
    state.counters["networks"] = static_cast<double>(readout.networks().size());
}
BENCHMARK(readoutAfterStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
