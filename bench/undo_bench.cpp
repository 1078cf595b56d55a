// Undo on a big cruiser: a 1,000-block cruiser (armour with a battery in every tenth cell and
// wires between neighbouring batteries) in the real battle scene, twenty mixed steps in
// cruiser mode (armour and batteries built, wires laid, wired batteries and wires sold), then
// all twenty undone. Prints the time the undo itself took in all and the slowest step, and
// whether money, blocks, wires and charges came back as they were.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle_scene.h"
#include "core/common_grid.h"
#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/layout/ship_saver.h"
#include "cruiser/sell/unistall_block.h"
#include "cruiser/undo/undo_history.h"
#include "enemies/level_manager.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"
#include "energy/wire_connection.h"
#include "level/common_stuff.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/screen.h"
#include "scenes/main/main_scene.h"

namespace {

using bench::kFrame;
constexpr int kBlocks = 1000;  // the core included
// The smallest square that can hold kBlocks cells: 31 * 31 is 961, 32 * 32 is 1024.
constexpr int kSide = 32;
// Keep this a multiple of 4. main runs kSteps / 4 rounds of four steps and returns 0 only if
// exactly kSteps were recorded, so 22 would still run five rounds, record at most 20 and end with
// 1.
constexpr int kSteps = 20;
constexpr int kArmour = 1;  // the cruiser's filling
constexpr int kBattery = 10;
constexpr int kCopperWire = 201;

/// The cruiser: a square of cells around the core, row by row, a battery in every tenth.
ShipLayout::Ship bigCruiser(Vector2Int core) {
    ShipLayout::Ship ship;
    std::vector<Vector2Int> batteries;
    // Starts at 1 to count the core, which is skipped below and never enters the list. 999 blocks
    // are therefore added, and the filling stops 8 cells into the last row (31 * 32 + 8 = 1000
    // cells, the core's among them).
    int placed = 1;
    for (int y = 0; y < kSide && placed < kBlocks; ++y) {
        for (int x = 0; x < kSide && placed < kBlocks; ++x) {
            const Vector2Int cell{core.x - kSide / 2 + x, core.y - kSide / 2 + y};
            if (cell == core) continue;
            // Tests the running count, not the column, so batteries shift from row to row: x = 9,
            // 19, 29 in the first row, then 7, 17, 27 in the second.
            const bool battery = placed % 10 == 0;
            ship.blocks->push_back({battery ? kBattery : kArmour, cell, 0});
            if (battery) batteries.push_back(cell);
            ++placed;
        }
    }
    for (std::size_t i = 1; i < batteries.size(); ++i) {
        // Batteries are listed row by row, so a change of y means the previous one ended its row.
        // Without this check a wire would run from the end of one row to the start of the next. A
        // row's first and last battery get one wire each, those between them two.
        if (batteries[i].y != batteries[i - 1].y) continue;
        ShipLayout::SaveWire wire;
        wire.fromPoint = batteries[i - 1];
        wire.toPoint = batteries[i];
        wire.offset = Vector2Int{0, 0};
        wire.ID = kCopperWire;
        ship.wires->push_back(wire);
    }
    return ship;
}

// Writes the state as text so that two moments can be compared with ==. Blocks, wires and charges
// are written in list order and charges carry no cell, so the texts match only if undo also
// restores the order of the three lists. Charges are compared to four decimals.
std::string stateOf() {
    std::string s = "money=" + std::to_string(Common::Money()) +
                    " blocks=" + std::to_string(Common::AllBlocks.size());
    for (const Block* b : Common::AllBlocks) {
        s += " " + std::to_string(b->def.ID) + "@" + std::to_string(b->state->coordinate.x) + "," +
             std::to_string(b->state->coordinate.y);
    }
    for (const auto& w : EnergyManager::wireConnections) {
        s += " w" + std::to_string(w->source->thisCell.x) + "," +
             std::to_string(w->source->thisCell.y) + ">" + std::to_string(w->receiver->thisCell.x) +
             "," + std::to_string(w->receiver->thisCell.y);
    }
    char charge[32];
    for (const PowerNode* n : EnergyManager::powerNodes) {
        std::snprintf(charge, sizeof charge, " %.4f", n->_energy);
        s += charge;
    }
    return s;
}

}  // namespace

int main() {
    const std::filesystem::path data = bench::prepareHeadless("gc-undo-bench");

    platform::Engine engine(1234);
    bench::startBattle(engine);

    platform::Node* levelNode = engine.activeScene().find("LevelManager");
    LevelManager* level = levelNode ? levelNode->getBehaviour<LevelManager>() : nullptr;
    BuildMenu* menu = Common::buildMenu.get();
    UnistallBlock* seller = Common::blockUninstaller.get();
    UndoHistory* history = engine.activeScene().root()->getBehaviourInChildren<UndoHistory>();
    CommonStuff* stuff = engine.activeScene().root()->getBehaviourInChildren<CommonStuff>();
    BuildItem* battery = bench::itemFor(engine, kBattery);
    BuildItem* wire = bench::itemFor(engine, kCopperWire);
    // Checked together before first use, since the lookups above can give null and everything
    // below dereferences these pointers.
    if (!level || !menu || !seller || !history || !stuff || !battery || !wire) {
        std::printf("undo_bench: the main scene lacks a part it needs\n");
        return 1;
    }
    level->StopTasks();
    level->StopUpdate();
    for (const auto& wave : level->waveTransforms) {
        if (wave.get()) engine.destroy(wave.get());
    }
    // The square reaches from 16 cells below and left of this point to 15 above and right of it,
    // so the grid needs that much room around its middle, plus one row below for the new
    // batteries.
    const Vector2Int core = core::gridGeometry().half();
    ShipLayout::LoadShipToScene(bigCruiser(core));
    for (int i = 0; i < 4; ++i) engine.frame(kFrame);
    stuff->ChangeMode(false);
    for (int i = 0; i < 90; ++i) engine.frame(kFrame);
    // Set before the snapshot, so this is the sum that undo has to arrive at again.
    Common::SetMoney(1'000'000);
    menu->ToggleBuildMode(true);
    // Some charge in every battery, so the undo has charges to bring back.
    for (std::size_t i = 0; i < EnergyManager::powerNodes.size(); ++i) {
        // The values run 0 to 6 and repeat, so neighbours in the list differ and a charge given
        // back to the wrong node shows up in the comparison.
        EnergyManager::powerNodes[i]->SetEnergy(static_cast<float>(i % 7));
    }
    const std::string before = stateOf();

    const auto select = [&](Vector2Int cell) {
        const glm::vec3 at = Common::CellToWorld(cell);
        menu->SelectCellAt({at.x, at.y});
    };
    const auto build = [&](BuildItem& item, Vector2Int cell) {
        item.SelectThis();
        select(cell);
        menu->BuildSelected();
        engine.frame(kFrame);
    };
    // A wire takes two selections, each confirmed by BuildSelected: first its start, then its end.
    // The frame runs only after the second.
    const auto lay = [&](Vector2Int from, Vector2Int to) {
        wire->SelectThis();
        select(from);
        menu->BuildSelected();
        select(to);
        menu->BuildSelected();
        engine.frame(kFrame);
    };
    const auto sellBlockAt = [&](Vector2Int cell) {
        platform::Node* node = Common::FindTransformByCell(cell);
        seller->SetMode(UnistallBlock::Modes::Block);
        seller->SelectedEntity = node ? node->getBehaviour<Block>() : nullptr;
        seller->ShowOffer();
        seller->AcceptSell();
        engine.frame(kFrame);
    };
    const auto sellWireOf = [&](Vector2Int cell) {
        platform::Node* node = Common::FindTransformByCell(cell);
        const PowerNode* power = node ? node->getBehaviour<PowerNode>() : nullptr;
        // With no wire to sell, the round records one step fewer, and the count check at the end
        // of main then fails the run.
        if (!power || power->connections.empty()) return;
        seller->OfferWireForSale(*power->connections.front()->wire);
        seller->AcceptSell();
        engine.frame(kFrame);
    };
    // Each round builds two batteries under the bottom row, wires them, then sells a wired
    // battery inside the cruiser (even rounds) or the new wire (odd rounds).
    const int bottom = core.y - kSide / 2;
    const int left = core.x - kSide / 2;
    // Holds cells rather than Block pointers, because the sales below remove blocks while the list
    // is still in use. Two connections pick batteries wired on both sides, so selling one also
    // involves two wires.
    std::vector<Vector2Int> inner;
    for (const Block* b : Common::AllBlocks) {
        const Vector2Int c = b->state->coordinate;
        if (b->def.ID == kBattery && c.y > bottom + 4 && c.y < bottom + 20 && b->powerNode &&
            b->powerNode->connections.size() == 2)
            inner.push_back(c);
    }
    // Five rounds of two builds, one wire and one sale make the twenty steps.
    for (int round = 0; round < kSteps / 4; ++round) {
        // One row below the square, where the layout put nothing. Rounds are 4 cells apart and a
        // pair 2 apart, so round 0 uses left + 1 and left + 3, round 1 left + 5 and left + 7, and
        // no cell is used twice.
        const Vector2Int b{left + 1 + 4 * round, bottom - 1};
        const Vector2Int c{b.x + 2, b.y};
        build(*battery, b);
        build(*battery, c);
        lay(b, c);
        // The size test also keeps the modulo below from dividing by zero when inner is empty;
        // such a round sells the new wire instead.
        if (round % 2 == 0 && round / 2 < static_cast<int>(inner.size())) {
            // Even rounds 0, 2 and 4 take entries 0, 7 and 14, which spreads the sales over
            // different rows.
            sellBlockAt(inner[static_cast<std::size_t>(round / 2) * 7 % inner.size()]);
        } else {
            sellWireOf(b);
        }
    }
    // Read before undoing, so it is the number of steps the rounds really recorded.
    const std::size_t recorded = history->size();
    const std::string changed = stateOf();

    history->workMilliseconds = 0;
    double slowest = 0;
    const auto start = std::chrono::steady_clock::now();
    double frames = 0;
    for (int i = 0; i < kSteps; ++i) {
        const double was = history->workMilliseconds;
        history->Undo();
        const auto f0 = std::chrono::steady_clock::now();
        // Runs at least one frame after each Undo, and up to three while the history is still
        // busy, so that a step can finish before the next begins.
        for (int k = 0; k < 3 && (history->busy() || k == 0); ++k) engine.frame(kFrame);
        frames += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0)
                      .count();
        // Taken after the frames, so work the history adds to its counter during them counts
        // towards this step.
        slowest = std::max(slowest, history->workMilliseconds - was);
    }
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::string after = stateOf();

    std::printf("cruiser: %zu blocks, %zu wires, %zu energy nodes; %zu steps recorded\n",
                Common::AllBlocks.size(), EnergyManager::wireConnections.size(),
                EnergyManager::powerNodes.size(), recorded);
    std::printf("undo of %d steps: %.2f ms in all (goal: under 20 ms), slowest step %.2f ms\n",
                kSteps, history->workMilliseconds, slowest);
    std::printf("  (the frames between the steps, not counted: %.1f ms; wall %.1f ms)\n", frames,
                wall);
    std::printf("the steps changed the cruiser: %s; undo restored it exactly: %s\n",
                changed != before ? "yes" : "no", after == before ? "yes" : "no");
    std::filesystem::remove_all(data);
    // Whether the steps changed anything is only printed; the exit code depends on the restored
    // state and the number of recorded steps.
    return after == before && recorded == static_cast<std::size_t>(kSteps) ? 0 : 1;
}
