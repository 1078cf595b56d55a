// The island split of a 1,000-block cruiser when the one block linking its two halves goes:
// the search alone (which island stays), the whole death with the lighter half lifted off as
// a floating island, and the same search collecting through every unvisited block, as the
// plain rules read, for comparison.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/common_grid.h"
#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/cell_map.h"
#include "cruiser/islands.h"
#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "platform/clone.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/rigid_body.h"

namespace {

constexpr int kRepeats = 25;
constexpr int kHalfWidth = 25;
constexpr int kHeight = 20;  // 500 blocks left, the link, 499 right

class Host : public platform::Behaviour {};

struct Cruiser {
    Block* link = nullptr;
};

// withNodes: every fourth block stores energy and every 25th is a junction box, so each
// block lifted off takes its node out of a network that looks its blocks up by cell.
Cruiser build(platform::Engine& engine, bool withNodes) {
    Cruiser cruiser;
    engine.startScene("Bench", [&](platform::Scene& s) {
        Common::alwaysActiveMono = s.createNode("Always")->addBehaviour<Host>();
        int placed = 0;
        auto place = [&](int x, int y) {
            platform::Node* node = s.createNode("Block");
            node->setPosition(Common::CellToWorld(Vector2Int{x, y}));
            auto* block = node->addBehaviour<Block>();
            block->Player = true;
            const int n = placed++;
            if (withNodes && n % 25 == 0) {
                node->addBehaviour<JunctionBox>();
            } else if (withNodes && n % 4 == 0) {
                node->addBehaviour<PowerNode>();
            }
            return block;
        };
        for (int y = 50; y < 50 + kHeight; ++y) {
            for (int x = 50; x < 50 + kHalfWidth; ++x) place(x, y);
        }
        cruiser.link = place(50 + kHalfWidth, 60);
        for (int y = 50; y < 50 + kHeight; ++y) {
            for (int x = 51 + kHalfWidth; x < 51 + 2 * kHalfWidth; ++x) {
                if (x == 50 + 2 * kHalfWidth && y == 49 + kHeight) continue;
                place(x, y);
            }
        }
    });
    engine.frame(1.0f / 60);  // creation steps: patterns, cells, registration
    return cruiser;
}

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The candidate islands of the split, as the death would find them.
std::vector<std::vector<Block*>> searchIndexed(Block* link) {
    std::vector<std::vector<Block*>> found;
    const std::vector<Block*> touching = link->GetTouchingBlocks(false);
    for (std::size_t i = 0; i < touching.size(); ++i) {
        found.push_back(Common::GetBlockIsland(touching[i], i == 0, nullptr));
    }
    return found;
}

std::vector<std::vector<Block*>> searchPlain(Block* link) {
    std::vector<std::vector<Block*>> found;
    std::vector<Block*> unvisited = Common::AllBlocks;
    for (Block* start : link->GetTouchingBlocks(false)) {
        std::vector<Block*> island;
        if (std::find(unvisited.begin(), unvisited.end(), start) != unvisited.end()) {
            island.push_back(start);
            std::erase(unvisited, start);
            for (std::size_t i = 0; i < island.size(); ++i) {
                island[i]->GetTouchingBlocks(island, unvisited, false);
            }
        }
        found.push_back(island);
    }
    return found;
}

struct Figures {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double best() { return *std::min_element(ms.begin(), ms.end()); }
};

}  // namespace

int main() {
    platform::Log::setStderrEnabled(false);
    platform::Engine engine(5);
    auto prototype = std::make_unique<platform::Node>("IslandTemplate");
    prototype->addBehaviour<platform::RigidBody2D>()->setGravityScale(0);
    Common::islandPrefab = std::make_shared<platform::Template>(std::move(prototype));

    Figures indexed;
    Figures plain;
    Figures death;
    std::size_t stays = 0;
    std::size_t floats = 0;
    std::size_t islands = 0;
    for (int r = 0; r < kRepeats; ++r) {
        cruiser::RecreateOccupancyMap();
        Cruiser cruiser = build(engine, false);
        // The search runs on the list without the lost block, as it does at death.
        std::erase(Common::AllBlocks, cruiser.link);
        auto start = Clock::now();
        const auto viaIndex = searchIndexed(cruiser.link);
        indexed.add(since(start));
        start = Clock::now();
        const auto viaScan = searchPlain(cruiser.link);
        plain.add(since(start));
        if (viaIndex != viaScan) {
            std::printf("the indexed search disagrees with the plain one\n");
            return 1;
        }
        Common::AllBlocks.push_back(cruiser.link);

        start = Clock::now();
        cruiser.link->Kill(true);
        death.add(since(start));
        stays = Common::AllBlocks.size();
        floats = 0;
        islands = 0;
        for (const auto& child : engine.activeScene().root()->children()) {
            if (child->name() != "Island") continue;
            ++islands;
            floats += child->childCount();
        }
        engine.frame(1.0f / 60);
    }
    Figures powered;
    for (int r = 0; r < kRepeats; ++r) {
        cruiser::RecreateOccupancyMap();
        EnergyManager::ClearAllData();
        Cruiser cruiser = build(engine, true);
        const auto start = Clock::now();
        cruiser.link->Kill(true);
        powered.add(since(start));
        engine.frame(1.0f / 60);
    }
    std::printf("island split of a 1,000-block cruiser after its one link goes (%d runs)\n",
                kRepeats);
    std::printf("  stays %zu blocks, floats %zu blocks in %zu island(s)\n", stays, floats, islands);
    std::printf("  island search, indexed:     median %.3f ms, best %.3f ms\n", indexed.median(),
                indexed.best());
    std::printf("  island search, plain scans: median %.3f ms, best %.3f ms\n", plain.median(),
                plain.best());
    std::printf("  whole death with the lift-off: median %.3f ms, best %.3f ms\n", death.median(),
                death.best());
    std::printf("  the same with energy nodes: median %.3f ms, best %.3f ms\n", powered.median(),
                powered.best());
    engine.startScene("Empty", {});
    EnergyManager::ClearAllData();
    Common::AllBlocks.clear();
    Common::islandPrefab.reset();
    return 0;
}
