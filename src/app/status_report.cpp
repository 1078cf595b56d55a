/*
 * Builds one line of text from the active scene, the shared Common and EnergyManager state, the
 * inventory and the upgrade grades. statusLine writes the level, core, energy and wire fields
 * itself and appends the inventory, grades and panels parts made by the helpers. It reads
 * everything afresh on each call. The state hash takes in this text, so a changed format or field
 * order also changes the hash of an unchanged run.
 */
#include "app/status_report.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "combat/shuttle_ref.h"
#include "combat/turrets/gun.h"
#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/mother_block.h"
#include "cruiser/power_block.h"
#include "enemies/level_manager.h"
#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire_connection.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "presentation/camera/camera_controller.h"
#include "progression/panels/upgrade_big_ship.h"
#include "progression/panels/upgrade_shuttle.h"
#include "shuttle/items/stuff.h"
#include "shuttle/my_ship.h"

namespace app {
namespace {

/// What the node's block does, in one word.
const char* kindOf(const PowerNode& node) {
    // The first match wins, so the order matters: the gun search comes last and reaches into
    // children, and a core or battery with a gun below it is still named "core" or "battery".
    platform::Node* holder = node.node();
    if (holder->getBehaviour<PowerStation>()) return "station";
    if (holder->getBehaviour<JunctionBox>()) return "junction";
    if (holder->getBehaviour<MotherBlock>()) return "core";
    if (holder->getBehaviour<PowerBlock>()) return "battery";
    if (holder->getBehaviourInChildren<Gun>(true)) return "turret";
    return "node";
}

/// " items=N [Name(rarity,socket) ...] |": the inventory in list order.
std::string itemsPart() {
    // The size includes empty entries, which the loop skips: three entries, one of them null, give
    // items=3 and two names.
    std::string part = "items=" + std::to_string(Items::Stuff::inventory.size()) + " [";
    bool first = true;
    for (const auto& item : Items::Stuff::inventory) {
        if (!item) continue;
        part += (first ? "" : " ") + (item->key.empty() ? std::string("?") : item->key) + "(" +
                std::to_string(static_cast<int>(item->rarity)) + "," +
                std::to_string(item->Socket) + ")";
        // A flag decides the separator, not the position, because the first entries may be
        // skipped.
        first = false;
    }
    return part + "] |";
}

/// " | grades turret=DAMAGE,RANGE,TURN shuttle=SPEED,HEALTH,ARMOR,ATTACK": what the bought
/// grades change, read from the first player turret of the cruiser and from the shuttle.
std::string gradesPart(platform::Engine& engine) {
    std::vector<Gun*> guns;
    engine.activeScene().root()->getBehavioursInChildren<Gun>(guns, false);
    const Gun* turret = nullptr;
    for (const Gun* gun : guns) {
        const Entity* owner = gun->node()->getBehaviourInParent<Entity>();
        // Passes over guns marked MiniShipGun and guns whose owning Entity is missing or not the
        // player's. Among the rest, the search order of the scene tree decides which turret is
        // reported.
        if (!gun->def.MiniShipGun && owner && owner->Player) {
            turret = gun;
            break;
        }
    }
    char buffer[200];
    std::string part = " | grades turret=";
    if (turret) {
        // A plain sum over the damage types, without the weights GetDPS applies: 10, 0 and 5 print
        // as 15.00.
        float damage = 0;
        for (float d : turret->def.damage) damage += d;
        std::snprintf(buffer, sizeof buffer, "%.2f,%.2f,%.2f", damage,
                      turret->def.maxDistanceToTarget, turret->def.RotationSpeed);
        part += buffer;
    } else {
        part += "none";
    }
    // With no ship, or one that is not a MyShip, the shuttle field is left out altogether, while a
    // missing turret prints "none".
    const auto* shuttle = dynamic_cast<const MyShip*>(Common::myShip.get());
    if (shuttle) {
        std::snprintf(buffer, sizeof buffer, " shuttle=%.2f,%.1f,%.2f,%.2f", shuttle->def.maxSpeed,
                      shuttle->MaxHealth, shuttle->Armor, shuttle->AttackBoost());
        part += buffer;
    }
    return part;
}

// Joins the grades with commas, so 2, 0 and 1 become "2,0,1". A missing record gives "none", but a
// record with no grades gives an empty string.
template <class Record>
std::string levelsOf(const std::optional<Record>& record) {
    if (!record) return "none";
    std::string levels;
    for (std::size_t i = 0; i < record->grades.size(); ++i) {
        levels += (i ? "," : "") + std::to_string(record->grades[i]);
    }
    return levels;
}

/// " | panels cruiser=A,B,C,D shuttle=A,...,G accel=… speed=… turn=… magnet=… attack=…
/// health=…": the levels of the upgrade windows and the shuttle values the shuttle's window
/// scales. Only in a scene that has the windows.
std::string panelsPart(platform::Engine& engine) {
    const platform::Node* root = engine.activeScene().root();
    // Either window is enough for the part to appear. Both lists are then printed, since the
    // grades belong to the window classes and not to a window in the scene.
    if (!root->getBehaviourInChildren<UpgradeShuttle>(true) &&
        !root->getBehaviourInChildren<UpgradeBigShip>(true)) {
        return "";
    }
    std::string part = " | panels cruiser=" + levelsOf(UpgradeBigShip::currentGrades) +
                       " shuttle=" + levelsOf(UpgradeShuttle::currentGrades);
    if (const auto* shuttle = dynamic_cast<const MyShip*>(Common::myShip.get())) {
        char buffer[200];
        std::snprintf(buffer, sizeof buffer,
                      " accel=%.2f speed=%.2f turn=%.1f magnet=%.2f attack=%.2f health=%.1f",
                      shuttle->def.acceleration, shuttle->def.maxSpeed, shuttle->def.AngularSpeed,
                      shuttle->def.MaxCogMagnetDist, shuttle->AttackBoost(), shuttle->MaxHealth);
        part += buffer;
    }
    return part;
}

}  // namespace

std::string statusLine(platform::Engine& engine) {
    std::vector<Block*> blocks;
    // Floating blocks are counted by walking the active scene, while blocks= is the size of
    // Common::AllBlocks, so neither number need include the other.
    engine.activeScene().root()->getBehavioursInChildren<Block>(blocks, false);
    int floating = 0;
    for (const Block* b : blocks) floating += b->state->isFloating ? 1 : 0;

    // Reused for each piece, so a piece must be appended before the next is written. snprintf cuts
    // what does not fit, and the first two pieces must keep their final bar for pop_back to
    // remove.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "t=%.2f money=%lld blocks=%zu floating=%d |",
                  engine.time().time(), static_cast<long long>(Common::Money()),
                  Common::AllBlocks.size(), floating);
    std::string line = buffer;
    const MotherBlock* core = Common::motherBlock.get();
    // A missing core and a dead one both print as 0.
    const float coreHealth = core && core->IsAlive() ? core->Health() : 0.0f;
    // Without a LevelManager the level, wave and enemy fields are all 0, whereas the first level,
    // number 0 inside, prints as 1.
    const LevelManager* driver =
        engine.activeScene().root()->getBehaviourInChildren<LevelManager>();
    // Level numbers count from 1, as the level label and the command line do.
    std::snprintf(buffer, sizeof buffer, "level=%d wave=%d/%d enemies=%d core=%.0f |",
                  driver ? driver->thisLevelNumber + 1 : 0, driver ? driver->WavesShown() : 0,
                  driver ? driver->WaveCount() : 0, driver ? driver->EnemiesAlive() : 0,
                  coreHealth);
    // Drops only the bar and keeps the space before it as the separator, so "floating=0 |" runs on
    // as "floating=0 level=1". The bar that ends the inventory stays and opens the node list.
    line.pop_back();
    line += buffer;
    line.pop_back();
    line += itemsPart();
    // Entries are dereferenced unchecked, so the list must hold no null. A station at cell 3,-1
    // with 7.5 of 10 prints as " station@3,-1 7.50/10".
    for (const PowerNode* node : EnergyManager::powerNodes) {
        std::snprintf(buffer, sizeof buffer, " %s@%d,%d %.2f/%.0f", kindOf(*node), node->thisCell.x,
                      node->thisCell.y, node->Energy(), node->maxEnergy);
        line += buffer;
    }
    // Last, so readers of the fields before it are not disturbed: every wire (source first)
    // and where the view is.
    std::snprintf(buffer, sizeof buffer, " | wires=%zu", EnergyManager::wireConnections.size());
    line += buffer;
    for (const auto& wire : EnergyManager::wireConnections) {
        const PowerNode* from = wire ? wire->source.get() : nullptr;
        const PowerNode* to = wire ? wire->receiver.get() : nullptr;
        // wires= has already counted this entry, so fewer pairs than that number may follow.
        if (!from || !to) continue;
        std::snprintf(buffer, sizeof buffer, " %d,%d>%d,%d", from->thisCell.x, from->thisCell.y,
                      to->thisCell.x, to->thisCell.y);
        line += buffer;
    }
    if (const CameraController* camera = Common::cameraController.get()) {
        const glm::vec3 at = camera->node()->position();
        std::snprintf(buffer, sizeof buffer, " | view=%.2f,%.2f", at.x, at.y);
        line += buffer;
    }
    // Each part brings its own leading bar, so an empty panels part leaves no stray separator at
    // the end.
    return line + gradesPart(engine) + panelsPart(engine);
}

}  // namespace app
