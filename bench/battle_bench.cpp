// The battle at full load, headless: the main scene with a 150-block cruiser built through its
// build menu (40 turrets of the authored kinds, power stations wired to them, armour), 300
// enemy ships of the authored kinds made by the level's spawner and spread around it, and about
// 2,000 live projectiles. Times whole engine frames of 16.7 ms (everything the game runs per
// frame but drawing) and, on the same world afterwards, the bare physics step. The goal is 4x
// real time on one core: a frame under 4.2 ms.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle_scene.h"
#include "combat/projectiles/bullet.h"
#include "combat/turrets/gun.h"
#include "core/common_grid.h"
#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "enemies/level_manager.h"
#include "enemies/simple_mob.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "scenes/main/main_scene.h"

namespace {

using bench::kFrame;
constexpr float kFrameMs = 1000.0f / 60.0f;
constexpr std::size_t kCruiserBlocks = 150;
constexpr int kTurrets = 40;
constexpr int kStations = 10;  // four turrets each
constexpr int kEnemies = 300;
constexpr std::size_t kProjectiles = 2000;
constexpr int kEnemyLevel = 1;
constexpr int kWarmUpFrames = 120;  // the stations fill the turrets' stores
constexpr int kMeasuredFrames = 300;
constexpr int kPhysicsSteps = 300;
constexpr float kLongLife = 1000;  // seconds: a projectile ends only by a hit

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double mean() const {
        double sum = 0;
        for (double v : ms) sum += v;
        return sum / static_cast<double>(ms.size());
    }
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
};

template <typename T>
std::size_t countLive(platform::Engine& engine) {
    std::vector<T*> found;
    engine.activeScene().root()->getBehavioursInChildren<T>(found, false);
    return found.size();
}

// Cells around the core, nearest ring first, so each new block touches the cruiser.
std::vector<Vector2Int> cellsByRing(Vector2Int core, int rings) {
    std::vector<Vector2Int> cells;
    for (int r = 1; r <= rings; ++r) {
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                if (std::max(std::abs(x), std::abs(y)) == r)
                    cells.push_back({core.x + x, core.y + y});
            }
        }
    }
    return cells;
}

struct Cruiser {
    int turrets = 0;
    int stations = 0;
    std::vector<Vector2Int> turretCells;
    std::vector<Vector2Int> stationCells;
};

// Turrets every third cell of the inner rings, armour between them, then the power stations
// on the outside, each wired to its share of the turrets.
Cruiser buildCruiser(platform::Engine& engine, BuildMenu& menu) {
    Cruiser made;
    const Vector2Int core = core::gridGeometry().half();
    menu.ToggleBuildMode(true);
    const int turretKinds[] = {100, 101, 102, 103, 104};
    BuildItem* armour = bench::itemFor(engine, 1);
    BuildItem* station = bench::itemFor(engine, 11);
    const std::vector<Vector2Int> cells = cellsByRing(core, 12);
    std::size_t next = 0;
    const std::size_t smallBlocks = kCruiserBlocks - kStations;
    for (; next < cells.size() && Common::AllBlocks.size() < smallBlocks; ++next) {
        const bool turret = made.turrets < kTurrets && next % 3 == 0;
        BuildItem* item = turret ? bench::itemFor(engine, turretKinds[made.turrets % 5]) : armour;
        if (!item || !bench::buildAt(engine, menu, *item, cells[next], kFrame)) continue;
        if (turret) {
            ++made.turrets;
            made.turretCells.push_back(cells[next]);
        }
    }
    for (; next < cells.size() && made.stations < kStations && station; ++next) {
        if (bench::buildAt(engine, menu, *station, cells[next], kFrame)) {
            ++made.stations;
            made.stationCells.push_back(cells[next]);
        }
    }
    BuildItem* wire = bench::itemFor(engine, 202);
    if (wire && !made.stationCells.empty()) {
        for (std::size_t t = 0; t < made.turretCells.size(); ++t) {
            const Vector2Int from = made.stationCells[t % made.stationCells.size()];
            wire->SelectThis();
            for (const Vector2Int end : {from, made.turretCells[t]}) {
                const glm::vec3 at = Common::CellToWorld(end);
                menu.SelectCellAt({at.x, at.y});
                menu.BuildSelected();
                engine.frame(kFrame);
            }
        }
    }
    menu.ToggleBuildMode(false);
    return made;
}

// Ships of the five gun-and-engine kinds, on a ring 12..40 units out from the core: the
// nearest are in the turrets' range at once, the rest arrive during the measured frames.
int spawnEnemies(LevelManager& level, platform::Random& random) {
    const glm::vec3 centre = Common::CellToWorld(core::gridGeometry().half());
    int made = 0;
    for (int i = 0; i < kEnemies; ++i) {
        const auto& kind = level.mobs[static_cast<std::size_t>(i % 5)];
        const float angle = random.Range(0.0f, 6.2831853f);
        const float distance = random.Range(12.0f, 40.0f);
        const glm::vec3 at = centre + glm::vec3(std::cos(angle), std::sin(angle), 0) * distance;
        if (level.spawner->SpawnMob(*kind, at, kind->prototype().rotation(), level.shipParent.get(),
                                    kEnemyLevel)) {
            ++made;
        }
    }
    return made;
}

int countFedTurrets() {
    int fed = 0;
    for (Block* block : Common::AllBlocks) {
        const PowerNode* store = block->powerNode.get();
        if (store && block->node()->getBehaviourInChildren<Gun>(true) && store->Energy() > 0) ++fed;
    }
    return fed;
}

// Player shots of the cannon, flying in every direction across the battle area. They carry no
// damage of their own (a gun sets it per shot), so the ships stay for the whole run and only
// the turrets' shots kill.
void topUpProjectiles(platform::Engine& engine, const platform::Template& shot, float speed,
                      platform::Node* parent, std::size_t live) {
    platform::Random& random = engine.random();
    const glm::vec3 centre = Common::CellToWorld(core::gridGeometry().half());
    for (; live < kProjectiles; ++live) {
        const glm::vec3 at =
            centre + glm::vec3(random.Range(-50.0f, 50.0f), random.Range(-50.0f, 50.0f), 0);
        platform::Node* made = shot.instantiate(parent, at, random.Range(0.0f, 360.0f));
        made->getBehaviour<Bullet>()->Init(kLongLife, speed);
    }
}

}  // namespace

int main() {
    const std::filesystem::path data = bench::prepareHeadless("gc-battle-bench");

    platform::Engine engine(1234);
    bench::startBattle(engine);

    // The level's own waves stay out: the bench makes its ships itself.
    platform::Node* levelNode = engine.activeScene().find("LevelManager");
    LevelManager* level = levelNode ? levelNode->getBehaviour<LevelManager>() : nullptr;
    BuildMenu* menu = Common::buildMenu.get();
    BuildItem* cannon = bench::itemFor(engine, 100);
    if (!level || !menu || !cannon) {
        std::printf("battle_bench: the main scene lacks its level, build menu or cannon\n");
        return 1;
    }
    level->StopTasks();
    level->StopUpdate();
    for (const auto& wave : level->waveTransforms) {
        if (wave.get()) engine.destroy(wave.get());
    }
    Common::SetMoney(1'000'000'000);

    const Cruiser cruiser = buildCruiser(engine, *menu);
    const std::size_t blocksBuilt = Common::AllBlocks.size();
    const std::size_t wiresBuilt = EnergyManager::wireConnections.size();
    // Stores full, as after the charging a cruiser gets before a wave reaches it.
    for (Block* block : Common::AllBlocks) {
        if (PowerNode* store = block->powerNode.get()) store->SetEnergy(store->maxEnergy);
    }
    const int enemies = spawnEnemies(*level, engine.random());
    const GunDef& cannonGun = cannon->prefab->prototype().getBehaviourInChildren<Gun>(true)->def;
    platform::Node* shots = engine.activeScene().createNode("BenchShots");
    topUpProjectiles(engine, *cannonGun.bullet, cannonGun.bulletSpeed, shots, 0);
    for (int i = 0; i < kWarmUpFrames; ++i) engine.frame(kFrame);

    const int fedTurrets = countFedTurrets();

    Figures frames;
    std::size_t liveSum = 0, liveMin = SIZE_MAX, liveMax = 0, ended = 0;
    std::size_t shipsAtStart = countLive<SimpleMob>(engine);
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const std::size_t before = countLive<Bullet>(engine);
        topUpProjectiles(engine, *cannonGun.bullet, cannonGun.bulletSpeed, shots, before);
        ended += kProjectiles > before ? kProjectiles - before : 0;
        const std::size_t live = countLive<Bullet>(engine);
        liveSum += live;
        liveMin = std::min(liveMin, live);
        liveMax = std::max(liveMax, live);
        const auto start = Clock::now();
        engine.frame(kFrame);
        frames.add(since(start));
    }
    const std::size_t shipsAtEnd = countLive<SimpleMob>(engine);
    const std::size_t blocksAtEnd = Common::AllBlocks.size();

    Figures physics;
    platform::PhysicsWorld& world = engine.activeScene().physics();
    for (int i = 0; i < kPhysicsSteps; ++i) {
        const auto start = Clock::now();
        world.step(kFrame);
        world.dispatchContacts();
        physics.add(since(start));
    }

    const double mean = frames.mean();
    const double median = frames.median();
    std::printf("battle_bench: the main scene, %d frames of %.1f ms after %d warm-up frames\n",
                kMeasuredFrames, kFrameMs, kWarmUpFrames);
    std::printf(
        "  cruiser: %zu blocks built, %d turrets (%d fed after warm-up), %d stations, "
        "%zu wires\n",
        blocksBuilt, cruiser.turrets, fedTurrets, cruiser.stations, wiresBuilt);
    std::printf("  enemy ships: %d made, %zu alive at the first measured frame, %zu at the end\n",
                enemies, shipsAtStart, shipsAtEnd);
    std::printf("  live projectiles per measured frame: mean %zu, min %zu, max %zu\n",
                liveSum / kMeasuredFrames, liveMin, liveMax);
    std::printf("  projectiles ended (hits, pooled shots back) and topped up per frame: %.1f\n",
                static_cast<double>(ended) / kMeasuredFrames);
    std::printf("  cruiser blocks left at the end: %zu\n", blocksAtEnd);
    std::printf(
        "  engine frame        mean %7.3f ms, median %7.3f ms  -> %.2fx real time "
        "(goal >= 4x, under 4.2 ms)\n",
        mean, median, kFrameMs / mean);
    std::printf("  PhysicsWorld::step  mean %7.3f ms, median %7.3f ms  (same world, after)\n",
                physics.mean(), physics.median());
    engine.startScene("Empty", {});
    std::filesystem::remove_all(data);
    return 0;
}
