/*
 * Records builds, wire layings and sales as steps and takes them back newest first, moving the
 * money the other way. A sale is recorded in two halves: a Before call captures what is about to
 * vanish, and Sold() adds the sum and files the step. Most undos finish within undoNow(), but a
 * sold block is instantiated there and completed by finishRestoring() in a later update(), once it
 * has joined the block list. Whenever the cruiser no longer matches the steps, the whole history
 * is cleared, because each step presumes the state left by the one before.
 */
#include "cruiser/undo/undo_history.h"

#include <algorithm>

#include "combat/entity_registry.h"
#include "core/common_grid.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "core/services/service.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "cruiser/build_check_display.h"
#include "cruiser/cell_map.h"
#include "cruiser/layout/ship_saver.h"
#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire_connection.h"
#include "energy/wiring/wire_sell_offers.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/node.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Frames a restored block may take to start before the undo gives up on it.
constexpr int kStartFrames = 3;

// Compares addresses, so the lists may hold raw pointers or smart ones. The elements must not be
// null, since each is dereferenced; a null item matches none of them and yields no index.
template <class T, class U>
std::optional<std::size_t> indexOf(const std::vector<T>& list, const U* item) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (&*list[i] == item) return i;
    }
    return std::nullopt;
}

// The target is the final position, counted after the removal: in A B C D, moving index 3 to 1
// gives A D B C. Without a target the list stays as it is.
template <class T>
void moveTo(std::vector<T>& list, std::size_t from, std::optional<std::size_t> to) {
    if (!to || from >= list.size()) return;
    T item = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // The size is read after the erase, so an index recorded when the list was longer lands at the
    // end instead of past it.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(*to, list.size())),
                std::move(item));
}

template <class T, class U>
void moveItemTo(std::vector<T>& list, const U* item, std::optional<std::size_t> to) {
    if (const auto from = indexOf(list, item)) moveTo(list, *from, to);
}

bool attached(const Block* block) {
    return std::ranges::find(Common::AllBlocks, block) != Common::AllBlocks.end();
}

/// A block built this frame has not joined the list yet; one that has left it is detached.
bool started(const Block& block) {
    // Detached blocks count as started so that undoNow() does not postpone their step again and
    // again; its attached() check then ends the history.
    return attached(&block) || block.state->detached;
}

bool registered(const std::shared_ptr<WireConnection>& wire) {
    return wire && std::ranges::find(EnergyManager::wireConnections, wire) !=
                       EnergyManager::wireConnections.end();
}

// Takes down what a fresh instance of the prefab would not have: rotation, health and the places
// in the global lists. It must run while the block is still in those lists.
undo::BlockRecord recordBlock(Block& block) {
    undo::BlockRecord r;
    r.saved = ShipLayout::MakeSaveBlock(block);
    const platform::Node* node = block.node();
    if (node->childCount() > 0) r.childRotation = node->child(0)->rotation();
    r.health = block.Health();
    r.blockIndex = indexOf(Common::AllBlocks, &block).value_or(Common::AllBlocks.size());
    r.entityIndex = indexOf(Common::AllPlayerEn, static_cast<Entity*>(&block));
    if (const PowerNode* power = block.powerNode.get()) {
        r.nodeIndex = indexOf(EnergyManager::powerNodes, power);
        // A node that is not a station or junction box casts to null here and gets no index, so
        // moveItemTo() later leaves that list alone.
        r.stationIndex =
            indexOf(EnergyManager::powerStations, dynamic_cast<const PowerStation*>(power));
        r.boxIndex = indexOf(EnergyManager::junctionBoxes, dynamic_cast<const JunctionBox*>(power));
    }
    return r;
}

}  // namespace

void UndoHistory::awake() {
    steps_.clear();
}

void UndoHistory::onDestroy() {
    services::Service<BuildHistory>::uninstall(*this);
}

void UndoHistory::Clear() {
    steps_.clear();
    pendingSale_.reset();
    restoring_.reset();
    undoRequests_ = 0;
    watched_.clear();
}

// --- recording -----------------------------------------------------------------------------

void UndoHistory::push(undo::Step step) {
    // A limit of zero or less switches recording off.
    if (maxSteps <= 0) return;
    steps_.push_back(std::move(step));
    while (steps_.size() > static_cast<std::size_t>(maxSteps)) steps_.pop_front();
    // The watch list is rebuilt after each step, otherwise a block just sold would look like a
    // lost one to blockLost() and wipe the history.
    watchCruiser();
}

void UndoHistory::watchCruiser() {
    watched_.assign(Common::AllBlocks.begin(), Common::AllBlocks.end());
    // Built blocks that start at the next frame are not in the list yet.
    for (const undo::Step& step : steps_) {
        if (Block* block = step.built.get(); block && !started(*block))
            watched_.emplace_back(block);
    }
}

void UndoHistory::BlockBuilt(Block& block, std::int64_t price) {
    undo::Step step;
    step.kind = undo::Step::Kind::Build;
    step.money = price;
    step.built = &block;
    // The cell is kept beside the reference because the reference dies when the block is sold;
    // finishRestoring() uses the cell to tie this step to the rebuilt block.
    if (const BuildMenu* menu = Common::buildMenu.get()) step.builtCell = menu->selectedCellCoord;
    step.charges = undo::Charges();
    push(std::move(step));
}

void UndoHistory::WireLaid(const std::shared_ptr<WireConnection>& wire, std::int64_t price) {
    undo::Step step;
    step.kind = undo::Step::Kind::Wire;
    step.money = price;
    step.laid = wire;
    // The record keeps the wire's ends after the connection itself is gone, which is how relink()
    // recognises it.
    if (wire) step.wires.push_back(undo::RecordWire(*wire));
    step.charges = undo::Charges();
    // Laying moves no energy: the charges now are those before the wire.
    push(std::move(step));
}

// Must be called before the block is uninstalled, while its wires and list positions can still be
// read. Nothing enters the history until Sold() confirms the sale.
void UndoHistory::BeforeBlockSale(Block& block) {
    undo::Step step;
    step.kind = undo::Step::Kind::SellBlock;
    step.block = recordBlock(block);
    if (const PowerNode* power = block.powerNode.get()) {
        for (const auto& wire : power->connections) {
            if (wire) step.wires.push_back(undo::RecordWire(*wire));
        }
    }
    step.charges = undo::Charges();
    pendingSale_ = std::move(step);
    blocksBeforeSale_ = Common::AllBlocks.size();
}

void UndoHistory::BeforeWireSale(const std::shared_ptr<WireConnection>& wire) {
    undo::Step step;
    step.kind = undo::Step::Kind::SellWire;
    if (wire) step.wires.push_back(undo::RecordWire(*wire));
    step.charges = undo::Charges();
    pendingSale_ = std::move(step);
    blocksBeforeSale_ = Common::AllBlocks.size();
}

void UndoHistory::Sold(std::int64_t paid) {
    if (!pendingSale_) return;
    undo::Step step = std::move(*pendingSale_);
    // Moving out of an optional leaves it engaged, so without this reset a second Sold() would
    // file an emptied step.
    pendingSale_.reset();
    step.money = paid;
    // A sale that cut blocks off sent them floating to their end: they are lost, and the
    // history with them.
    if (step.kind == undo::Step::Kind::SellBlock &&
        Common::AllBlocks.size() + 1 < blocksBeforeSale_) {
        // With 12 blocks before the sale, 11 left is the plain case and the step is kept. If 9 are
        // left, 9 + 1 is below 12, so others went too.
        Clear();
        return;
    }
    push(std::move(step));
}

// --- undoing -------------------------------------------------------------------------------

void UndoHistory::Undo() {
    if (steps_.empty() || Common::IsLittleMode) return;
    if (busy()) {
        // The request is not dropped: update() works off the counter, at most one per frame.
        ++undoRequests_;
        return;
    }
    const auto start = Clock::now();
    undoNow();
    workMilliseconds += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Checks that merely postpone or refuse come first and leave the step in the history. After the
// pop, the step is either reversed or the history is cleared.
void UndoHistory::undoNow() {
    if (steps_.empty()) return;
    undo::Step& last = steps_.back();
    if (last.kind == undo::Step::Kind::Build) {
        Block* block = last.built.get();
        // Built this very frame: it goes once it has started, at the next frame.
        if (block && !started(*block)) {
            // Makes up for the request already used, so update() tries the same step again.
            ++undoRequests_;
            return;
        }
    }
    const bool sale =
        last.kind == undo::Step::Kind::SellBlock || last.kind == undo::Step::Kind::SellWire;
    // Taking a sale back pays the money back: the player must still have it.
    if (sale && Common::Money() < last.money) {
        // The refusal is shown at the sold block's cell, or at the first end of the wire when no
        // block was sold.
        const Vector2Int cell = last.block.saved.coordinate
                                    ? Vector2Int(*last.block.saved.coordinate)
                                : !last.wires.empty() ? last.wires.front().from
                                                      : Vector2Int{0, 0};
        services::service<RefusalDisplay>().RefuseMoney(last.money, cell);
        return;
    }
    // The step is moved out because the pop, and any Clear() below, would leave the reference to
    // it dangling.
    undo::Step step = std::move(last);
    steps_.pop_back();
    // An open offer may name the very block or wire that is about to be taken away.
    services::service<WireSellOffers>().HideSellOffer();

    switch (step.kind) {
        case undo::Step::Kind::Build: {
            Block* block = step.built.get();
            // Nothing is refunded for what is no longer there to take away.
            if (!block || !attached(block)) {
                Common::DebugLogWarning("Undo: the built block is gone; the history ends");
                Clear();
                return;
            }
            block->Uninstall(false, false, false, false);
            Common::SetMoney(Common::Money() + step.money);
            undo::RestoreCharges(step.charges);
            break;
        }
        case undo::Step::Kind::Wire: {
            const auto wire = step.laid.lock();
            // The connection may be destroyed, or still be held by someone after leaving the
            // manager's list; both mean there is no wire to take back.
            if (!registered(wire)) {
                Common::DebugLogWarning("Undo: the laid wire is gone; the history ends");
                Clear();
                return;
            }
            wire->Destroy();
            Common::SetMoney(Common::Money() + step.money);
            undo::RestoreCharges(step.charges);
            break;
        }
        case undo::Step::Kind::SellWire: {
            std::vector<std::pair<std::shared_ptr<WireConnection>, undo::WireRecord>> wires;
            for (const undo::WireRecord& r : step.wires) {
                if (auto wire = undo::RestoreWire(r)) wires.emplace_back(wire, r);
            }
            // Checked before the money is taken, so a wire that cannot be restored costs the
            // player nothing.
            if (wires.size() != step.wires.size()) {
                Common::DebugLogWarning("Undo: the sold wire's ends are gone; the history ends");
                Clear();
                return;
            }
            undo::RestoreWireOrder(wires);
            relink(wires);
            Common::SetMoney(Common::Money() - step.money);
            undo::RestoreCharges(step.charges);
            break;
        }
        // Only the first half of the work: the block is made and paid for here, while its health,
        // list places, wires and charges wait for finishRestoring().
        case undo::Step::Kind::SellBlock: {
            const ShipLayout::SaveBlock& saved = step.block.saved;
            const BuildItem* item = Common::GetBuildItemByID(saved.ID);
            const BuildMenu* menu = Common::buildMenu.get();
            if (!item || !item->prefab || !menu || !saved.coordinate) {
                Common::DebugLogError("Undo: the sold block cannot be made again");
                Clear();
                return;
            }
            const Vector2Int cell = *saved.coordinate;
            const Block* kind = item->prefab->prototype().getBehaviourInChildren<Block>(true);
            // The size comes from the prefab, since no instance exists yet; without a block on it,
            // one cell is assumed.
            const Vector2Int size = kind ? kind->def.size : Vector2Int{1, 1};
            CellMap& map = cruiser::occupancyMap();
            // The saved cell is the lowest corner. A 2 by 3 block at (4, 5) needs x 4 to 5 and y 5
            // to 7, each inside the map and free, before anything is made or charged.
            for (int x = cell.x; x < cell.x + size.x; ++x) {
                for (int y = cell.y; y < cell.y + size.y; ++y) {
                    if (!map.IsInside({x, y}) || map.Get({x, y}) != CellMap::Free) {
                        Common::DebugLogWarning("Undo: the sold block's cells are taken");
                        Clear();
                        return;
                    }
                }
            }
            platform::Node* made = item->prefab->instantiate(
                menu->ShipParent.get(), Common::CellToWorld(cell), saved.rotation);
            if (step.block.childRotation && made->childCount() > 0)
                made->child(0)->setRotation(*step.block.childRotation);
            if (Block* block = made->getBehaviourInChildren<Block>(true)) block->def.ID = saved.ID;
            // The cells are claimed at once, so the map shows them as taken while the block is
            // still starting.
            map.Fill(cell, size, saved.ID);
            Common::SetMoney(Common::Money() - step.money);
            // This has to be the last use of the step here, because the saved data above is a
            // reference into it.
            restoring_ = Restoring{std::move(step), made, kStartFrames};
            // Leaves before the common ending: the block is not in the list yet, so
            // finishRestoring() refreshes the watch list and the build check instead.
            return;
        }
    }
    watchCruiser();
    services::service<BuildCheckDisplay>().RefreshBuildCheck();
}

void UndoHistory::finishRestoring() {
    Restoring r = std::move(*restoring_);
    restoring_.reset();
    platform::Node* node = r.node.get();
    Block* block = node ? node->getBehaviourInChildren<Block>(true) : nullptr;
    if (!block) return;
    const undo::BlockRecord& rec = r.step.block;
    block->SetHealth(rec.health);
    // The new block joined wherever its start put it; moving it to the recorded index brings back
    // the order from before the sale.
    moveItemTo(Common::AllBlocks, block, rec.blockIndex);
    moveItemTo(Common::AllPlayerEn, static_cast<Entity*>(block), rec.entityIndex);
    if (PowerNode* power = block->powerNode.get()) {
        moveItemTo(EnergyManager::powerNodes, power, rec.nodeIndex);
        moveItemTo(EnergyManager::powerStations, dynamic_cast<PowerStation*>(power),
                   rec.stationIndex);
        moveItemTo(EnergyManager::junctionBoxes, dynamic_cast<JunctionBox*>(power), rec.boxIndex);
    }
    std::vector<std::pair<std::shared_ptr<WireConnection>, undo::WireRecord>> wires;
    for (const undo::WireRecord& w : r.step.wires) {
        // Unlike the undo of a wire sale, a wire that cannot be restored is skipped here and the
        // block stays.
        if (auto wire = undo::RestoreWire(w)) wires.emplace_back(wire, w);
    }
    undo::RestoreWireOrder(wires);
    relink(wires);
    // The steps before the sale know the block by the one that was sold.
    for (undo::Step& earlier : steps_) {
        // Take a block built at (2, 3), sold, and now restored: its build step holds a dead
        // reference but the same cell. Without the new link, the next undo would find no block and
        // clear the history.
        if (earlier.kind == undo::Step::Kind::Build && !earlier.built.get() &&
            earlier.builtCell == block->state->coordinate) {
            earlier.built = block;
        }
    }
    // Charges are put back after the health, list places and wires, when the restored node is
    // connected again.
    undo::RestoreCharges(r.step.charges);
    watchCruiser();
    services::service<BuildCheckDisplay>().RefreshBuildCheck();
}

void UndoHistory::relink(
    const std::vector<std::pair<std::shared_ptr<WireConnection>, undo::WireRecord>>& wires) {
    // A wire laid earlier and then sold (alone or with its block) is now a new connection.
    for (undo::Step& earlier : steps_) {
        // Only wire steps whose connection has died are candidates; a living wire keeps its own
        // link.
        if (earlier.kind != undo::Step::Kind::Wire || !earlier.laid.expired() ||
            earlier.wires.empty()) {
            continue;
        }
        for (const auto& [wire, record] : wires) {
            // Both ends must match in the same direction, so a record from A to B does not match
            // one from B to A.
            if (record.from == earlier.wires.front().from && record.to == earlier.wires.front().to)
                earlier.laid = wire;
        }
    }
}

// --- each frame ----------------------------------------------------------------------------

bool UndoHistory::blockLost() const {
    // One block destroyed, killed or floating is enough, since no step can bring it back.
    for (const platform::Ref<Block>& ref : watched_) {
        const Block* block = ref.get();
        if (!block || block->killed || block->state->isFloating) return true;
    }
    return false;
}

void UndoHistory::update() {
    if (platform::Button* button = undoButton.get()) {
        const bool any = !steps_.empty() && !Common::IsLittleMode;
        if (button->interactable() != any) button->setInteractable(any);
    }
    // A sale being undone has already left the steps, so the pending restoration is checked too;
    // otherwise undoing the only step would never be finished.
    if (steps_.empty() && !restoring_) return;
    // Comes before the restoration and any queued undo, so neither works on a cruiser that has
    // lost a block.
    if (Common::IsLittleMode || blockLost()) {
        Clear();
        return;
    }
    if (restoring_) {
        const platform::Node* node = restoring_->node.get();
        const Block* block = node ? node->getBehaviourInChildren<Block>(true) : nullptr;
        if (block && attached(block)) {
            const auto start = Clock::now();
            finishRestoring();
            workMilliseconds +=
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        } else if (!block || --restoring_->framesLeft <= 0) {
            // A block that has vanished ends the wait at once. One that exists but has not joined
            // counts 3 down to 2, 1 and 0, so the third frame without it gives up.
            Common::DebugLogError("Undo: the sold block did not come back");
            Clear();
            return;
        }
    }
    const platform::Input& input = platform::engine().input();
    // The shortcut feeds the same counter as postponed calls of Undo(), so both go through the
    // check below.
    if (input.getKey(platform::KeyCode::Control) && input.getKeyDown(platform::KeyCode::Z))
        ++undoRequests_;
    if (undoRequests_ > 0 && !busy()) {
        // Lowered before the call, because undoNow() may raise it again for a block that has not
        // started.
        --undoRequests_;
        const auto start = Clock::now();
        undoNow();
        workMilliseconds += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
}
