/*
 * Connects the level's services to the behaviours that implement them. For each service type,
 * installServices searches the level's scene and then the persistent scene, and installs the first
 * provider it meets. Two lists describe the expected result: the required services and the pending
 * ones, whose missing reports can be recognised by their text.
 */
#include "level/level_services.h"

#include <array>
#include <string>

#include "combat/turrets/turret_grades.h"
#include "core/services/camera_shake.h"
#include "core/services/dialogues.h"
#include "core/services/game_statistics.h"
#include "core/services/level_driver.h"
#include "core/services/level_saves.h"
#include "core/services/pause_menu.h"
#include "core/services/shuttle_state.h"
#include "core/services/story_transition.h"
#include "cruiser/build/build_services.h"
#include "cruiser/build_check_display.h"
#include "energy/wiring/wire_sell_offers.h"
#include "persistence/saves/general_saver.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "progression/panels/dangerous_controls.h"
#include "shuttle/items/item_notices.h"

namespace level {
namespace {

// Holds the same set of types as the calls in installServices. A service added to one needs adding
// to the other, or it is either demanded without being installed or installed without being
// demanded.
constexpr std::array kRequired{
    services::requirement<CameraShake>(),
    services::requirement<BuildCheckDisplay>(),
    services::requirement<WireTool>(),
    services::requirement<SellTool>(),
    services::requirement<WireSellOffers>(),
    services::requirement<HelpDisplay>(),
    services::requirement<PauseMenu>(),
    services::requirement<LevelDriver>(),
    services::requirement<ShuttleState>(),
    services::requirement<GameStatistics>(),
    services::requirement<LevelSaves>(),
    services::requirement<Items::ItemNotices>(),
    services::requirement<GeneralSaver::InventorySnapshots>(),
    services::requirement<RefusalDisplay>(),
    services::requirement<BuildHistory>(),
    services::requirement<TurretGrades>(),
    services::requirement<Dialogues>(),
    services::requirement<StoryTransition>(),
    services::requirement<DangerousControls>(),
};

constexpr std::array<std::string_view, 0> kPending{};

template <class S>
void installFrom(std::span<const platform::Node* const> roots) {
    // Roots are tried in order and the search ends at the first hit, so a provider in the level's
    // scene wins over one in the persistent scene. With no provider under either root, nothing is
    // installed and the slot is left as it was.
    for (const platform::Node* root : roots) {
        S* provider = root->getBehaviourInChildren<S>(true);
        if (!provider) continue;
        // Every provider is a behaviour of the scene: it owns its own slot.
        services::Service<S>::install(*provider, dynamic_cast<platform::Object&>(*provider));
        return;
    }
}

}  // namespace

std::span<const services::Requirement> requiredServices() {
    return kRequired;
}

std::span<const std::string_view> pendingServices() {
    return kPending;
}

bool ReportsPendingService(std::string_view message) {
    // With kPending empty the loop body does not run, and every message gets false.
    for (std::string_view name : kPending) {
        const std::string report = "no " + std::string(name) + " service";
        if (message.find(report) != std::string_view::npos) return true;
    }
    return false;
}

void installServices(const platform::Node& node) {
    const platform::Scene* scene = node.scene();
    // A node outside a scene serves as the first root itself, so its own subtree is searched
    // instead.
    const std::array<const platform::Node*, 2> roots{scene ? scene->root() : &node,
                                                     platform::engine().persistentScene().root()};
    installFrom<CameraShake>(roots);
    installFrom<BuildCheckDisplay>(roots);
    installFrom<WireTool>(roots);
    installFrom<SellTool>(roots);
    installFrom<WireSellOffers>(roots);
    installFrom<HelpDisplay>(roots);
    installFrom<LevelSaves>(roots);
    installFrom<LevelDriver>(roots);
    installFrom<GameStatistics>(roots);
    installFrom<ShuttleState>(roots);
    installFrom<TurretGrades>(roots);
    installFrom<PauseMenu>(roots);
    installFrom<Items::ItemNotices>(roots);
    installFrom<GeneralSaver::InventorySnapshots>(roots);
    installFrom<RefusalDisplay>(roots);
    installFrom<BuildHistory>(roots);
    installFrom<Dialogues>(roots);
    installFrom<StoryTransition>(roots);
    installFrom<DangerousControls>(roots);
}

}  // namespace level
