#pragma once
// The builder of a balance run: it buys the strategy's blocks in order through the battle's
// build menu (select the item, select the cell, press build), as a player does in cruiser
// mode, lays a wire from a station to every turret that has none, and buys the strategy's
// upgrade rows through the upgrade windows (open, buy, close) with its share of the money.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/common_grid.h"
#include "platform/object.h"
#include "sim/strategy.h"

class Block;
class BuildItem;
class BuildMenu;
class PowerNode;
class UpgradeBigShip;
class UpgradeShuttle;
namespace platform {
class Scene;
}

namespace sim {

class ScriptedBuilder {
  public:
    explicit ScriptedBuilder(const Strategy& strategy) : strategy_(strategy) {}

    /// Finds the build menu and the items the strategy names in the battle scene; false with
    /// the reason when one is missing.
    bool attach(platform::Scene& scene, std::string& error);
    /// Each frame before the engine's: every thinkEvery seconds of game time it spends what
    /// it can.
    void update(double gameTime);
    /// Money paid for blocks and wires so far.
    std::int64_t spent() const { return spent_; }
    int blocksBuilt() const { return blocksBuilt_; }
    int wiresLaid() const { return wiresLaid_; }
    /// Money paid for upgrade levels so far, and how many were bought.
    std::int64_t upgradeSpent() const { return upgradeSpent_; }
    int upgradesBought() const { return upgradesBought_; }

  private:
    struct Station {
        PowerNode* node;
        Vector2Int cell;
        Vector2Int size;
        int wires;
    };

    enum class Outcome { Nothing, Done, Built, Wait };
    enum class Upgrade { NotDue, Bought, Saving };

    /// Buys the next upgrade row when the upgrades' share is due; Saving while its price is
    /// not yet there, so blocks wait for it.
    Upgrade buyUpgrade();

    /// One purchase; false when the builder should wait for its next look.
    bool act();
    void openMenu();
    const BuildStep* currentStep() const;
    void advance();
    /// Wires a turret without a wire, or buys the station it needs.
    Outcome wireStarvedTurret();
    /// The station with a free wire nearest to the cell, if one is in reach.
    std::optional<Station> stationFor(Vector2Int cell) const;
    std::vector<Station> stations() const;
    std::vector<PowerNode*> starvedTurrets() const;
    bool buildNear(BuildItem& item, Vector2Int towards);
    bool layWire(Vector2Int from, Vector2Int to);
    bool canPay(std::int64_t price) const;

    Strategy strategy_;
    BuildMenu* menu_ = nullptr;
    std::map<std::string, BuildItem*, std::less<>> items_;
    BuildItem* station_ = nullptr;
    BuildItem* wire_ = nullptr;
    Vector2Int core_{0, 0};
    float maxWireLength_ = 12;
    std::size_t step_ = 0;
    int boughtOfStep_ = 0;
    double nextThink_ = 0;
    std::int64_t spent_ = 0;
    int blocksBuilt_ = 0;
    int wiresLaid_ = 0;
    bool menuOpen_ = false;
    UpgradeShuttle* shuttleWindow_ = nullptr;
    UpgradeBigShip* cruiserWindow_ = nullptr;
    std::size_t upgradeStep_ = 0;
    std::int64_t upgradeSpent_ = 0;
    int upgradesBought_ = 0;
    /// Turrets no wire can reach.
    std::vector<platform::Ref<PowerNode>> givenUp_;
};

}  // namespace sim
