// A long endless run, headless, to show that memory stays flat while levels come and go: the
// main scene in endless mode from its first level, a cruiser of turrets wired to power stations
// built through the build menu, and the level driver making its waves as in play. A repair
// crew heals every block once a second so the run outlasts the growing levels. Once a minute
// of game time it prints the resident memory and the live objects: nodes, behaviours, running
// tasks, physics bodies, enemy ships, projectiles and pickups.
//
//   endless_memory_bench [minutes of game time, default 20]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle_scene.h"
#include "combat/loot/collectable.h"
#include "combat/projectiles/bullet.h"
#include "core/common_grid.h"
#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "enemies/level_manager.h"
#include "enemies/simple_mob.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/screen.h"
#include "scenes/main/main_scene.h"

namespace {

using bench::kFrame;
constexpr int kTurrets = 24;
constexpr int kStations = 6;  // four turrets each
constexpr double kReportEvery = 60;

/// Resident memory of this process in KiB, from the kernel's own account.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

template <typename T>
std::size_t countLive(platform::Engine& engine) {
    std::vector<T*> found;
    engine.activeScene().root()->getBehavioursInChildren<T>(found, false);
    return found.size();
}

std::size_t countNodes(const platform::Node& node) {
    std::size_t n = 1;
    for (const auto& child : node.children()) n += countNodes(*child);
    return n;
}

void laySuperconductor(platform::Engine& engine, BuildMenu& menu, BuildItem& wire, Vector2Int from,
                       Vector2Int to) {
    wire.SelectThis();
    for (const Vector2Int end : {from, to}) {
        const glm::vec3 at = Common::CellToWorld(end);
        menu.SelectCellAt({at.x, at.y});
        menu.BuildSelected();
        engine.frame(0);
    }
}

/// Turrets on the first ring around the core and the next, power stations outside them, each
/// station wired to four turrets. Built while game time stands still.
int buildCruiser(platform::Engine& engine, BuildMenu& menu) {
    const Vector2Int core = core::gridGeometry().half();
    menu.ToggleBuildMode(true);
    const int kinds[] = {100, 101, 102, 103, 104};
    std::vector<Vector2Int> turrets;
    for (int r = 1; r <= 3 && static_cast<int>(turrets.size()) < kTurrets; ++r) {
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                if (std::max(std::abs(x), std::abs(y)) != r) continue;
                if (static_cast<int>(turrets.size()) >= kTurrets) break;
                BuildItem* item = bench::itemFor(engine, kinds[turrets.size() % 5]);
                const Vector2Int cell{core.x + x, core.y + y};
                if (item && bench::buildAt(engine, menu, *item, cell, 0.0f))
                    turrets.push_back(cell);
            }
        }
    }
    std::vector<Vector2Int> stations;
    BuildItem* station = bench::itemFor(engine, 11);
    for (int x = -6; x <= 6 && station && static_cast<int>(stations.size()) < kStations; x += 2) {
        for (const int y : {4, -5}) {
            const Vector2Int cell{core.x + x, core.y + y};
            if (static_cast<int>(stations.size()) < kStations &&
                bench::buildAt(engine, menu, *station, cell, 0.0f)) {
                stations.push_back(cell);
            }
        }
    }
    if (BuildItem* wire = bench::itemFor(engine, 202); wire && !stations.empty()) {
        for (std::size_t t = 0; t < turrets.size(); ++t) {
            laySuperconductor(engine, menu, *wire, stations[t % stations.size()], turrets[t]);
        }
    }
    menu.ToggleBuildMode(false);
    return static_cast<int>(turrets.size());
}

void repairAll() {
    for (Block* block : Common::AllBlocks) block->SetHealth(block->MaxHealth);
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 20;
    if (!(minutes > 0)) {
        std::fprintf(stderr, "endless_memory_bench: minutes of game time must be above 0\n");
        return 2;
    }
    const std::filesystem::path data = bench::prepareHeadless("gc-endless-memory-bench");
    LevelManager::chosenLevel = {.endless = true, .number = 0};
    Common::endlessMode = true;

    platform::Engine engine(4321);
    bench::startBattle(engine);
    platform::Node* levelNode = engine.activeScene().find("LevelManager");
    LevelManager* level = levelNode ? levelNode->getBehaviour<LevelManager>() : nullptr;
    BuildMenu* menu = Common::buildMenu.get();
    if (!level || !menu) {
        std::printf("endless_memory_bench: the main scene lacks its level or build menu\n");
        return 1;
    }
    Common::SetMoney(1'000'000'000);
    const int turrets = buildCruiser(engine, *menu);
    std::printf(
        "endless_memory_bench: endless from level 1, %d turrets, %zu blocks, %.0f min of "
        "game time\n",
        turrets, Common::AllBlocks.size(), minutes);
    std::printf("%8s %6s %8s %7s %11s %6s %7s %6s %6s %7s %8s\n", "minute", "level", "rss_kib",
                "nodes", "behaviours", "tasks", "bodies", "ships", "shots", "pickups", "blocks");

    const double end = minutes * 60;
    double nextReport = 0;
    double nextRepair = 1;
    long firstRss = -1;
    long lastRss = -1;
    long peakRss = 0;
    while (engine.time().time() < end) {
        engine.frame(kFrame);
        const double now = engine.time().time();
        if (now >= nextRepair) {
            repairAll();
            nextRepair += 1;
        }
        if (now < nextReport) continue;
        nextReport += kReportEvery;
        lastRss = residentKiB();
        if (firstRss < 0) firstRss = lastRss;
        peakRss = std::max(peakRss, lastRss);
        std::printf("%8.0f %6d %8ld %7zu %11zu %6zu %7zu %6zu %6zu %7zu %8zu\n", now / 60,
                    level->thisLevelNumber + 1, lastRss,
                    countNodes(*engine.activeScene().root()) - 1, engine.liveBehaviourCount(),
                    engine.tasks().runningCount(), engine.activeScene().physics().bodyCount(),
                    countLive<SimpleMob>(engine), countLive<Bullet>(engine),
                    countLive<Collectable>(engine), Common::AllBlocks.size());
        std::fflush(stdout);
    }
    std::printf("  resident memory: %ld KiB at the first report, %ld at the last, peak %ld\n",
                firstRss, lastRss, peakRss);
    engine.startScene("Empty", {});
    std::filesystem::remove_all(data);
    return 0;
}
