#pragma once
// A running scene for cruiser blocks: an always-active host, an island template with a rigid
// body, a fresh occupancy map, and blocks placed on cells (from code or from a small picture).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "../support/service_double.h"
#include "combat/entity_registry.h"
#include "core/common_grid.h"
#include "core/common_state.h"
#include "core/services/camera_shake.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/build_check_display.h"
#include "cruiser/cell_map.h"
#include "energy/energy_manager.h"
#include "platform/clone.h"
#include "platform/log.h"
#include "platform/physics/rigid_body.h"

namespace cruiser_testing {

class Host : public platform::Behaviour {};

class CruiserTest : public platform::testing::EngineTest {
  protected:
    Host* host = nullptr;
    std::vector<std::string> errors;
    int logSubscription = 0;
    // What a dying block tells the rest of a level, which these tests leave out.
    QuietService<CameraShake> quietCamera;
    QuietService<BuildCheckDisplay> quietBuildMenu;

    void SetUp() override {
        core::gridGeometry() = core::GridGeometry{};
        cruiser::RecreateOccupancyMap();
        scene([this](platform::Scene& s) { host = s.createNode("Always")->addBehaviour<Host>(); });
        Common::alwaysActiveMono = host;
        auto prototype = std::make_unique<platform::Node>("IslandTemplate");
        prototype->addBehaviour<platform::RigidBody2D>()->setGravityScale(0);
        Common::islandPrefab = std::make_shared<platform::Template>(std::move(prototype));
        logSubscription = platform::Log::subscribe([this](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Error) errors.push_back(e.message);
        });
        platform::Log::setStderrEnabled(false);
    }
    void TearDown() override {
        platform::Log::unsubscribe(logSubscription);
        platform::Log::setStderrEnabled(true);
        engine.startScene("Empty", {});  // destroys the blocks while the registries still exist
        Common::AllBlocks.clear();
        Common::island.clear();
        Common::uncollected.clear();
        Common::AllPlayerEn.clear();
        Common::AllEnemies.clear();
        EnergyManager::ClearAllData();
        EnergyManager::SetCellLookup(nullptr);
        Common::alwaysActiveMono.reset();
        Common::islandPrefab.reset();
        Common::DeathScreen.reset();
        Common::endlessMode = false;
    }

    /// A block of type T on a cell, not yet started (run a frame to start it).
    template <class T = Block>
    T* add(Vector2Int cell, Vector2Int size = {1, 1},
           Common::SearchTypes type = Common::SearchTypes::Cross3x3, float rotation = 0) {
        platform::Node* node = engine.activeScene().createNode("Block");
        node->setPosition(Common::CellToWorld(cell));
        node->setRotation(rotation);
        T* block = node->addBehaviour<T>();
        block->Player = true;
        block->def.size = size;
        block->def.howToSearchTouchingBlocks = type;
        block->MaxHealth = 10;
        block->_curHealth = 10;
        return block;
    }

    /// One 1x1 cross block per '#' of the picture (rows top to bottom), registered row by row;
    /// the top-left character is the cell origin.
    std::vector<Block*> picture(const std::vector<std::string>& rows, Vector2Int origin) {
        std::vector<Block*> made;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                if (rows[r][c] != '#') continue;
                made.push_back(
                    add({origin.x + static_cast<int>(c), origin.y - static_cast<int>(r)}));
            }
        }
        frames(1);
        return made;
    }

    /// Runs frames until at least seconds of game time have passed.
    void runFor(float seconds) {
        const double until = engine.time().time() + seconds;
        while (engine.time().time() < until) frames(1);
    }

    static bool listed(const Block* block) {
        for (const Block* b : Common::AllBlocks) {
            if (b == block) return true;
        }
        return false;
    }
};

}  // namespace cruiser_testing
