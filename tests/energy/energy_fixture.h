#pragma once
// A running scene for the energy network: nodes on grid cells, each with the entity that
// registers it, and wires between them.

#include <gtest/gtest.h>

#include <memory>

#include "../platform/engine_fixture.h"
#include "combat/entity.h"
#include "combat/entity_registry.h"
#include "core/common_grid.h"
#include "energy/energy_manager.h"
#include "energy/junction_box.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire_connection.h"

namespace energy_testing {

class Host : public platform::Behaviour {};

class EnergyTest : public platform::testing::EngineTest {
  protected:
    Host* host = nullptr;

    void SetUp() override {
        scene([this](platform::Scene& s) { host = s.createNode("Always")->addBehaviour<Host>(); });
        Common::alwaysActiveMono = host;
        EnergyManager::ClearAllData();
    }
    void TearDown() override {
        EnergyManager::ClearAllData();
        Common::alwaysActiveMono.reset();
        Common::AllPlayerEn.clear();
        Common::AllEnemies.clear();
    }

    /// A block at a cell carrying a node of type T; started unless asked otherwise.
    template <class T = PowerNode>
    T* make(Vector2Int cell, float maxEnergy, float energy, bool startIt = true) {
        platform::Node* block = engine.activeScene().createNode("Block");
        block->setPosition(Common::CellToWorld(cell));
        block->addBehaviour<Entity>()->Player = true;
        T* node = block->addBehaviour<T>();
        node->maxEnergy = maxEnergy;
        node->_energy = energy;
        if (startIt) frames(1);
        return node;
    }

    static std::shared_ptr<WireConnection> wire(PowerNode* from, PowerNode* to, float rate) {
        return WireConnection::Create(from, to, rate, nullptr, nullptr, true);
    }
};

}  // namespace energy_testing
