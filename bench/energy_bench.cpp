// Cost of one energy step on a large cruiser: 1,000 or 10,000 nodes (stations, junction boxes
// with wireless neighbours, batteries) and twice as many wires, with and without fill shader
// values; and what adding one block or one wire to the 1,000-node network costs the energy
// map, against rebuilding the whole map.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/entity.h"
#include "core/common_grid.h"
#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire_connection.h"
#include "platform/clone.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"

namespace {

constexpr Vector2Int kOrigin{60, 60};
// The first junction box of the network sits at this column of the bottom row.
constexpr int kFirstBoxColumn = 5;

struct Size {
    int columns;
    int rows;  // one node per cell
    int wires;
    int nodes() const { return columns * rows; }
};
constexpr Size kThousand{40, 25, 2000};
constexpr Size kTenThousand{100, 100, 20000};

class Network {
  public:
    explicit Network(bool materials, Size size = kThousand) : size_(size) {
        EnergyManager::ClearAllData();
        engine_.startScene("Bench", [&](platform::Scene& s) {
            for (int i = 0; i < size.nodes(); ++i) {
                platform::Node* block = s.createNode("Block");
                block->setPosition(Common::CellToWorld(
                    Vector2Int{kOrigin.x + i % size.columns, kOrigin.y + i / size.columns}));
                auto* entity = block->addBehaviour<Entity>();
                entity->Player = true;
                entity->SpriteRend = block->addBehaviour<platform::SpriteRenderer>();
                PowerNode* node = nullptr;
                if (i % 10 == 0) {
                    node = block->addBehaviour<PowerStation>();
                } else if (i % 20 == kFirstBoxColumn) {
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
        for (int w = 0; w < size.wires; ++w) {
            PowerNode* from = nodes_[random.Range(0, static_cast<int>(nodes_.size()))];
            PowerNode* to = nodes_[random.Range(0, static_cast<int>(nodes_.size()))];
            WireConnection::Create(from, to, 10, nullptr, nullptr, true);
        }
    }
    ~Network() { EnergyManager::ClearAllData(); }

    platform::Engine& engine() { return engine_; }
    PowerNode* node(std::size_t i) const { return nodes_[i]; }
    std::string label() const {
        return std::to_string(size_.nodes()) + " nodes, " + std::to_string(size_.wires) + " wires";
    }

    /// Consumers spend what they got, so every step moves energy again.
    void drain() {
        for (std::size_t i = 0; i < plain_.size(); ++i) {
            plain_[i]->_energy = static_cast<float>((i * 37) % 100);
        }
    }

    /// A battery block with its entity under the grid's first box, in its ring; it starts
    /// (and joins the map) at the next frame, as a block built in a running level does.
    platform::Node* addBlock() {
        return battery_.instantiate(
            nullptr, Common::CellToWorld(Vector2Int{kOrigin.x + kFirstBoxColumn, kOrigin.y - 1}),
            0);
    }

  private:
    static platform::Template batteryTemplate() {
        auto root = std::make_unique<platform::Node>("Added");
        root->addBehaviour<Entity>()->Player = true;
        root->addBehaviour<PowerNode>()->maxEnergy = 100;
        return platform::Template(std::move(root));
    }

    Size size_;
    platform::Engine engine_{7};
    platform::Template battery_ = batteryTemplate();
    std::vector<PowerNode*> nodes_;
    std::vector<PowerNode*> plain_;
};

void stepNetwork(benchmark::State& state, bool materials, Size size) {
    Network network(materials, size);
    for (auto _ : state) {
        state.PauseTiming();
        network.drain();
        state.ResumeTiming();
        EnergyManager::Step();
    }
    state.SetLabel(network.label());
}

void EnergyStep(benchmark::State& state) {
    stepNetwork(state, false, kThousand);
}
BENCHMARK(EnergyStep)->Unit(benchmark::kMicrosecond);

void EnergyStepWithFillShaderValues(benchmark::State& state) {
    stepNetwork(state, true, kThousand);
}
BENCHMARK(EnergyStepWithFillShaderValues)->Unit(benchmark::kMicrosecond);

void EnergyStepTenThousand(benchmark::State& state) {
    stepNetwork(state, false, kTenThousand);
}
BENCHMARK(EnergyStepTenThousand)->Unit(benchmark::kMicrosecond);

void EnergyStepTenThousandWithFillShaderValues(benchmark::State& state) {
    stepNetwork(state, true, kTenThousand);
}
BENCHMARK(EnergyStepTenThousandWithFillShaderValues)->Unit(benchmark::kMicrosecond);

// Between two changes a step runs, so every box has turned its receivers since its search.

void EnergyMapAddBlock(benchmark::State& state) {
    Network network(false);
    const auto* box = dynamic_cast<const JunctionBox*>(network.node(kFirstBoxColumn));
    for (auto _ : state) {
        state.PauseTiming();
        EnergyManager::Step();
        platform::Node* block = network.addBlock();
        state.ResumeTiming();
        network.engine().frame(0);  // the frame whose creation steps join the block to the map
        state.PauseTiming();
        const auto& ring = box->wirelessReceivers;
        const platform::Ref<PowerNode> added = block->getBehaviour<PowerNode>();
        if (std::find(ring.begin(), ring.end(), added) == ring.end()) {
            state.SkipWithError("the box did not take the new block as a receiver");
            break;
        }
        EnergyManager::RemoveNode(block->getBehaviour<PowerNode>());
        platform::engine().destroy(block);
        network.engine().frame(0);  // the destruction is no part of the adding
        state.ResumeTiming();
    }
    state.SetLabel("a frame starting one block by a junction box, " + network.label());
}
BENCHMARK(EnergyMapAddBlock)->Unit(benchmark::kMicrosecond);

// The same frame without the block: what the frame costs the other behaviours.
void EnergyMapFrameWithoutChange(benchmark::State& state) {
    Network network(false);
    for (auto _ : state) {
        state.PauseTiming();
        EnergyManager::Step();
        state.ResumeTiming();
        network.engine().frame(0);
    }
    state.SetLabel("the same frame, nothing added, " + network.label());
}
BENCHMARK(EnergyMapFrameWithoutChange)->Unit(benchmark::kMicrosecond);

void EnergyMapAddWire(benchmark::State& state) {
    Network network(false);
    PowerNode* from = network.node(1);
    PowerNode* box = network.node(kFirstBoxColumn);
    for (auto _ : state) {
        state.PauseTiming();
        EnergyManager::Step();
        state.ResumeTiming();
        const auto wire = WireConnection::Create(from, box, 10, nullptr, nullptr, true);
        state.PauseTiming();
        wire->Destroy();
        state.ResumeTiming();
    }
    state.SetLabel("one wire into a junction box, " + network.label());
}
BENCHMARK(EnergyMapAddWire)->Unit(benchmark::kMicrosecond);

void EnergyMapFullRebuild(benchmark::State& state) {
    Network network(false);
    for (auto _ : state) {
        state.PauseTiming();
        EnergyManager::Step();
        state.ResumeTiming();
        EnergyManager::UpdateEnergyMap();
    }
    state.SetLabel("the whole map, " + network.label());
}
BENCHMARK(EnergyMapFullRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
