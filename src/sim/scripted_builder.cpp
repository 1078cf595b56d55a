/*
 * Plays the building side of a battle by script, spending the cruiser's money on blocks, wires and
 * upgrades as a strategy lists them. attach resolves the strategy's names to menu items and
 * windows and has to succeed before update is of use. At each due look update buys upgrades first,
 * then wires turrets without power, then takes the next build step. Purchases go through the
 * game's own menu and windows, and the amounts spent are measured from the change in money.
 */
#include "sim/scripted_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/mother_block.h"
#include "enemies/level_manager.h"
#include "energy/power_node.h"
#include "energy/wire_connection.h"
#include "energy/wiring/wire_builder.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "progression/panels/upgrade_big_ship.h"
#include "progression/panels/upgrade_rows.h"
#include "progression/panels/upgrade_shuttle.h"

namespace sim {
namespace {

/// How far from the core the builder looks for room, in cells.
constexpr int kSearchRadius = 14;
/// Purchases at one look at the money at most: a step that never fits cannot spin.
constexpr int kActsPerThink = 24;

float distanceSquared(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Works in cell units with the given cell as the lower corner: a 2 x 2 block at (3, 4) has its
// centre at (4, 5).
glm::vec2 centreOf(Vector2Int cell, Vector2Int size) {
    return {static_cast<float>(cell.x) + static_cast<float>(size.x) * 0.5f,
            static_cast<float>(cell.y) + static_cast<float>(size.y) * 0.5f};
}

glm::vec2 cellCentre(Vector2Int cell) {
    const glm::vec3 w = Common::CellToWorld(cell);
    return {w.x, w.y};
}

// A node's connections hold wires in both directions, so the receiver must be this node. A wire
// whose source is gone does not count as power.
bool hasIncomingWire(const PowerNode& node) {
    for (const auto& wire : node.connections) {
        if (wire && wire->receiver.get() == &node && wire->source.get()) return true;
    }
    return false;
}

int outgoingWires(const PowerNode& node) {
    int n = 0;
    for (const auto& wire : node.connections) {
        if (wire && wire->source.get() == &node && wire->receiver.get()) ++n;
    }
    return n;
}

}  // namespace

// Checks the whole strategy up front, so a missing block or window is reported here and later code
// can use the pointers without testing them again.
bool ScriptedBuilder::attach(platform::Scene& scene, std::string& error) {
    menu_ = Common::buildMenu.get();
    if (!menu_) {
        error = "the battle has no build menu";
        return false;
    }
    std::vector<BuildItem*> all;
    scene.root()->getBehavioursInChildren<BuildItem>(all, true);
    for (BuildItem* item : all) {
        const std::string& name = item->node()->name();
        // The key is the node name without its five-character prefix: "Item_X" is stored as "X",
        // the form the strategy's steps are looked up by.
        if (name.rfind("Item_", 0) == 0) items_[name.substr(5)] = item;
    }
    auto find = [&](const std::string& key) -> BuildItem* {
        auto it = items_.find(key);
        if (it != items_.end()) return it->second;
        error = "strategy " + strategy_.name + ": the build menu has no block '" + key + "'";
        return nullptr;
    };
    // Both lists are checked because act looks its item up with at(), which throws for an unknown
    // key.
    for (const auto* list : {&strategy_.opening, &strategy_.cycle}) {
        for (const BuildStep& step : *list) {
            if (!find(step.block)) return false;
        }
    }
    station_ = find(strategy_.station);
    wire_ = find(strategy_.wire);
    if (!station_ || !wire_) return false;
    if (!wire_->isWire) {
        error = "strategy " + strategy_.name + ": '" + strategy_.wire + "' is not a wire";
        return false;
    }
    if (const auto* wires = scene.root()->getBehaviourInChildren<WireBuilder>(true);
        wires && wires->maxWireLength > 0) {
        maxWireLength_ = wires->maxWireLength;
    }
    shuttleWindow_ = scene.root()->getBehaviourInChildren<UpgradeShuttle>(true);
    cruiserWindow_ = scene.root()->getBehaviourInChildren<UpgradeBigShip>(true);
    for (const UpgradeStep& step : strategy_.upgrades) {
        // The two windows have unrelated types, so one branch is cast to a plain pointer to let a
        // single null test cover both. buyUpgrade dereferences them on the strength of this check.
        if ((step.window == UpgradeWindow::Shuttle ? static_cast<const void*>(shuttleWindow_)
                                                   : cruiserWindow_) == nullptr) {
            error = "strategy " + strategy_.name + ": the battle has no upgrade window for '" +
                    step.name + "'";
            return false;
        }
    }
    // A starting value from the grid's geometry; update replaces it with the mother block's own
    // coordinate.
    core_ = core::gridGeometry().half();
    return true;
}

void ScriptedBuilder::update(double gameTime) {
    if (!menu_ || gameTime < nextThink_) return;
    // The next look is counted from now and not from the time it was due, so a late call does not
    // set off a burst of looks to catch up.
    nextThink_ = gameTime + strategy_.thinkEvery;
    if (!Common::motherBlock || !Common::motherBlock->IsAlive()) return;
    core_ = Common::motherBlock->state->coordinate;
    // The windows first: the build menu of this look is then opened and closed as before.
    Upgrade upgrade = Upgrade::NotDue;
    // The loop's last outcome is kept for the saving test below. If the limit of purchases ends
    // it, the outcome is Bought and building goes on as usual.
    for (int n = 0; n < kActsPerThink && (upgrade = buyUpgrade()) == Upgrade::Bought; ++n) {
    }
    // While an upgrade's price is being saved, turrets are still wired: no block is bought.
    const bool saving = upgrade == Upgrade::Saving;
    for (int n = 0; n < kActsPerThink && (saving ? wireStarvedTurret() == Outcome::Done : act());
         ++n) {
    }
    // Cruiser mode runs at a hundredth of the speed: what a player builds there takes next
    // to no game time, so the builder opens the menu, builds and closes it within one frame.
    if (menuOpen_) menu_->ToggleBuildMode(false);
    menuOpen_ = false;
}

// Opened on the first build or wire attempt of a look, so a look that attempts neither leaves the
// menu closed. The flag lets each attempt call this without toggling twice.
void ScriptedBuilder::openMenu() {
    if (menuOpen_) return;
    menu_->ToggleBuildMode(true);
    menuOpen_ = true;
}

// Runs through the opening once and then repeats the cycle. With 3 opening steps and a cycle of 2,
// step 3 is the cycle's first, 4 its second and 5 its first again. Null means that the opening is
// done and there is no cycle.
const BuildStep* ScriptedBuilder::currentStep() const {
    const std::size_t opening = strategy_.opening.size();
    if (step_ < opening) return &strategy_.opening[step_];
    if (strategy_.cycle.empty()) return nullptr;
    return &strategy_.cycle[(step_ - opening) % strategy_.cycle.size()];
}

// Called after each attempt, whether or not a block was placed. With a count of 2 the first call
// stays on the step and the second moves on.
void ScriptedBuilder::advance() {
    const BuildStep* step = currentStep();
    if (step && ++boughtOfStep_ < step->count) return;
    boughtOfStep_ = 0;
    ++step_;
}

namespace {

/// A purchase through the window as a player makes it: open, tap the row, close (which
/// applies the shuttle's levels).
enum class Purchase { Unavailable, TooDear, Bought };

// Checks the price before opening the window, so a row that is too dear leaves it closed. A
// negative row turns into a huge unsigned index and fails the size test. The amount paid is the
// drop in money, not the quoted price.
template <typename Window>
Purchase buyThrough(Window& window, int row, std::int64_t& paid) {
    if (!Window::currentGrades) return Purchase::Unavailable;
    const auto& levels = Window::currentGrades->grades;
    const auto i = static_cast<std::size_t>(row);
    if (i >= levels.size() || i >= window.gradePriceFunctions.size()) return Purchase::Unavailable;
    const std::int64_t price = panels::PriceAt(window.gradePriceFunctions[i], levels[i]);
    if (Common::Money() < price) return Purchase::TooDear;
    const std::int64_t before = Common::Money();
    window.ShowWindow();
    window.BuyUpgrade(row);
    window.CloseWindow();
    paid = before - Common::Money();
    return Purchase::Bought;
}

}  // namespace

// Keeps upgrades near their share of all spending. With a share of 0.3, 300 on upgrades and 700 on
// blocks is enough; once blocks reach 800, 300 is below 330 and an upgrade is due. Before anything
// is spent both sides are 0, so none is due.
ScriptedBuilder::Upgrade ScriptedBuilder::buyUpgrade() {
    if (strategy_.upgrades.empty() || strategy_.upgradeShare <= 0) return Upgrade::NotDue;
    if (step_ < strategy_.opening.size()) return Upgrade::NotDue;
    const LevelManager* driver = Common::lvlManger.get();
    // The driver's level number counts from 0 and the strategy's from 1: thisLevelNumber 4
    // satisfies an upgradeFromLevel of 5.
    if (!driver || driver->thisLevelNumber + 1 < strategy_.upgradeFromLevel) return Upgrade::NotDue;
    const double total = static_cast<double>(spent_ + upgradeSpent_);
    if (static_cast<double>(upgradeSpent_) >= strategy_.upgradeShare * total)
        return Upgrade::NotDue;
    const UpgradeStep& step = strategy_.upgrades[upgradeStep_ % strategy_.upgrades.size()];
    std::int64_t paid = 0;
    const Purchase purchase = step.window == UpgradeWindow::Shuttle
                                  ? buyThrough(*shuttleWindow_, step.row, paid)
                                  : buyThrough(*cruiserWindow_, step.row, paid);
    // upgradeStep_ stays put, so the same upgrade is tried again at the next look.
    if (purchase == Purchase::TooDear) return Upgrade::Saving;
    ++upgradeStep_;
    // A row the window cannot sell (its levels not loaded) is passed over.
    if (purchase == Purchase::Unavailable) return Upgrade::NotDue;
    upgradeSpent_ += paid;
    ++upgradesBought_;
    return Upgrade::Bought;
}

// True asks update to call again within this look, and false ends the look. Turrets without power
// come before new blocks.
bool ScriptedBuilder::act() {
    // A block joins the grid's lists only when it starts, in the next frame: after a build
    // the builder waits for its next look before counting stations and turrets again.
    switch (wireStarvedTurret()) {
        case Outcome::Done:
            return true;
        case Outcome::Wait:
        case Outcome::Built:
            return false;
        case Outcome::Nothing:
            break;
    }
    const BuildStep* step = currentStep();
    if (!step) return false;
    BuildItem& item = *items_.at(step->block);
    const bool turret = BuildItem::IsTurretID(item.ID);
    // A turret needs a station within wire range, judged here from the core. The station is bought
    // only when turret and wire are affordable too, and the turret then waits for a later look. If
    // the station finds no room, the turret is still attempted.
    if (turret && !stationFor(core_)) {
        if (!canPay(station_->price + item.price + wire_->price)) return false;
        if (buildNear(*station_, core_)) return false;
    }
    // The wire's price is held back for a turret, so it is not bought with nothing left to connect
    // it.
    if (!canPay(item.price + (turret ? wire_->price : 0))) return false;
    // A block that finds no room is passed over, so the order goes on.
    const bool built = buildNear(item, core_);
    advance();
    // After a successful build the look ends; after a failed one the next step is tried at once,
    // up to the limit in update.
    return !built;
}

std::vector<ScriptedBuilder::Station> ScriptedBuilder::stations() const {
    std::vector<Station> out;
    for (const Block* block : Common::AllBlocks) {
        if (block->def.ID != station_->ID || !block->IsAlive()) continue;
        PowerNode* node = block->node()->getBehaviour<PowerNode>();
        if (!node) continue;
        out.push_back({node, block->state->coordinate, block->def.size, outgoingWires(*node)});
    }
    return out;
}

// Finds the nearest station cell within wire range among stations with a free outlet. The returned
// cell is where the wire starts, not the station's own coordinate: for a station on (0, 0) and (1,
// 0) and a turret at (5, 0) it is (1, 0), at a squared distance of 16 against 25.
std::optional<ScriptedBuilder::Station> ScriptedBuilder::stationFor(Vector2Int cell) const {
    std::optional<Station> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (Station s : stations()) {
        if (s.wires >= strategy_.turretsPerStation) continue;
        // The wire starts at the station's cell nearest the turret.
        for (int x = 0; x < s.size.x; ++x) {
            for (int y = 0; y < s.size.y; ++y) {
                const Vector2Int from{s.cell.x + x, s.cell.y + y};
                const float d = distanceSquared(centreOf(from, {1, 1}), centreOf(cell, {1, 1}));
                if (d > maxWireLength_ * maxWireLength_ || d >= bestDistance) continue;
                bestDistance = d;
                best = s;
                best->cell = from;
            }
        }
    }
    return best;
}

std::vector<PowerNode*> ScriptedBuilder::starvedTurrets() const {
    std::vector<PowerNode*> out;
    for (const Block* block : Common::AllBlocks) {
        if (!BuildItem::IsTurretID(block->def.ID) || !block->IsAlive()) continue;
        PowerNode* node = block->node()->getBehaviour<PowerNode>();
        if (!node || hasIncomingWire(*node)) continue;
        // Turrets already given up are left out, or the same failed attempt would be repeated at
        // each look.
        const bool abandoned = std::any_of(givenUp_.begin(), givenUp_.end(),
                                           [node](const auto& ref) { return ref.get() == node; });
        if (!abandoned) out.push_back(node);
    }
    return out;
}

// Stops at the first turret it can act on. Done means a wire was laid and the look may go on,
// Built that a station was placed and must start first, and Wait that money is short, which holds
// back other purchases. Nothing means no turret is left to serve.
ScriptedBuilder::Outcome ScriptedBuilder::wireStarvedTurret() {
    for (PowerNode* turret : starvedTurrets()) {
        const Vector2Int cell = turret->thisCell;
        if (const std::optional<Station> station = stationFor(cell)) {
            if (!canPay(wire_->price)) return Outcome::Wait;
            if (layWire(station->cell, cell)) return Outcome::Done;
        } else {
            // Every station in reach is full: one more, near the turret.
            if (!canPay(station_->price + wire_->price)) return Outcome::Wait;
            if (buildNear(*station_, cell)) return Outcome::Built;
        }
        // No wire will reach it: the turret is left as it is.
        givenUp_.emplace_back(turret);
    }
    return Outcome::Nothing;
}

bool ScriptedBuilder::canPay(std::int64_t price) const {
    return Common::Money() >= price;
}

// Tries each cell in a 29 by 29 square and takes the free one whose block centre lies nearest the
// target cell. False means nothing was built, and the spending and block counts are unchanged.
bool ScriptedBuilder::buildNear(BuildItem& item, Vector2Int towards) {
    openMenu();
    item.SelectThis();
    const glm::vec2 target = centreOf(towards, {1, 1});
    std::optional<Vector2Int> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int dx = -kSearchRadius; dx <= kSearchRadius; ++dx) {
        for (int dy = -kSearchRadius; dy <= kSearchRadius; ++dy) {
            const Vector2Int c{towards.x + dx, towards.y + dy};
            const float d = distanceSquared(centreOf(c, item.size), target);
            // The cheap distance test comes before CheckCell, so only cells that would beat the
            // best so far are checked. On a tie the first one found stays.
            if (d >= bestDistance) continue;
            if (item.CheckCell(c) != BuildItem::CellTypes::Good) continue;
            bestDistance = d;
            best = c;
        }
    }
    if (!best) return false;
    menu_->SelectCellAt(cellCentre(*best));
    if (!menu_->CanBuildHere()) return false;
    const std::int64_t before = Common::Money();
    menu_->BuildSelected();
    spent_ += before - Common::Money();
    ++blocksBuilt_;
    return true;
}

// Selects and confirms the source cell, then the receiving cell; the order sets the two ends. A
// drop in money is the sign that the wire was laid, so a false result sends the caller on to give
// the turret up.
bool ScriptedBuilder::layWire(Vector2Int from, Vector2Int to) {
    openMenu();
    wire_->SelectThis();
    const std::int64_t before = Common::Money();
    menu_->SelectCellAt(cellCentre(from));
    menu_->BuildSelected();
    menu_->SelectCellAt(cellCentre(to));
    menu_->BuildSelected();
    const std::int64_t paid = before - Common::Money();
    spent_ += paid;
    if (paid > 0) ++wiresLaid_;
    return paid > 0;
}

}  // namespace sim
