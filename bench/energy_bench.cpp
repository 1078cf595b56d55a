// Cost of one energy step on a large cruiser: 1,000 nodes (stations, junction boxes with
// wireless neighbours, batteries) and 2,000 wires, with and without fill shader values.

#include <benchmark/benchmark.h>

#include <vector>

#include "combat/entity.h"
#include "core/common_grid.h"
#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire_connection.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;  // 1,000 cells, one node each
constexpr int kWires = 2000;

class Network {
  public:
    explicit Network(bool materials) {
        EnergyManager::ClearAllData();
        engine_.startScene("Bench", [&](platform::Scene& s) {
            for (int i = 0; i < kColumns * kRows; ++i) {
                platform::Node* block = s.createNode("Block");
                block->setPosition(
                    Common::CellToWorld(Vector2Int{60 + i % kColumns, 60 + i / kColumns}));
                auto* entity = block->addBehaviour<Entity>();
                entity->Player = true;
                entity->SpriteRend = block->addBehaviour<platform::SpriteRenderer>();
                PowerNode* node = nullptr;
                if (i % 10 == 0) {
                    node = block->addBehaviour<PowerStation>();
                } else if (i % 20 == 5) {
                    node = block->addBehaviour<JunctionBox>();
                } else {
                    node = block->addBehaviour<PowerNode>();
                    plain_.push_back(node);
                }
                node->maxEnergy = 100;
                node->_energy = 50;
                node->hasEnergyMaterial = materials;
                nodes_.push_back(node);
            }
        });
        engine_.frame(1.0f / 60);  // creation steps: registration and links
        engine_.frame(1.0f / 60);  // renderers taken from the entities
        platform::Random& random = engine_.random();
        for (int w = 0; w < kWires; ++w) {
            PowerNode* from = nodes_[random.Range(0, static_cast<int>(nodes_.size()))];
            PowerNode* to = nodes_[random.Range(0, static_cast<int>(nodes_.size()))];
            WireConnection::Create(from, to, 10, nullptr, nullptr, true);
        }
    }
    ~Network() { EnergyManager::ClearAllData(); }

    /// Consumers spend what they got, so every step moves energy again.
    void drain() {
        for (std::size_t i = 0; i < plain_.size(); ++i) {
            plain_[i]->_energy = static_cast<float>((i * 37) % 100);
        }
    }

  private:
    platform::Engine engine_{7};
    std::vector<PowerNode*> nodes_;
    std::vector<PowerNode*> plain_;
};

void stepNetwork(benchmark::State& state, bool materials) {
    Network network(materials);
    for (auto _ : state) {
        state.PauseTiming();
        network.drain();
        state.ResumeTiming();
        EnergyManager::Step();
    }
    state.SetLabel("1,000 nodes, 2,000 wires");
}

void EnergyStep(benchmark::State& state) {
    stepNetwork(state, false);
}
BENCHMARK(EnergyStep)->Unit(benchmark::kMicrosecond);

void EnergyStepWithFillShaderValues(benchmark::State& state) {
    stepNetwork(state, true);
}
BENCHMARK(EnergyStepWithFillShaderValues)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
