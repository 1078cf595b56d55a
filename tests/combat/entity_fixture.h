#pragma once
// A running scene with an always-active host, and entities made on demand.

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"
#include "combat/entity.h"
#include "combat/entity_registry.h"

namespace combat_testing {

class Host : public platform::Behaviour {};

class EntityTest : public platform::testing::EngineTest {
  protected:
    Host* host = nullptr;

    void SetUp() override {
        scene([this](platform::Scene& s) { host = s.createNode("Always")->addBehaviour<Host>(); });
        Common::alwaysActiveMono = host;
    }
    void TearDown() override {
        Common::alwaysActiveMono.reset();
        Common::AllPlayerEn.clear();
        Common::AllEnemies.clear();
        Common::LootForbidden = false;
        Entity::wasShuttleLastDamager = false;
        Entity::cruiserArmorBuff = 0;
    }

    /// An entity at full health; started (registered) unless asked otherwise.
    template <class T = Entity>
    T* make(float health = 100, bool player = false, bool startIt = true) {
        auto* e = engine.activeScene().createNode("Target")->addBehaviour<T>();
        e->MaxHealth = health;
        e->_curHealth = health;
        e->Player = player;
        if (startIt) frames(1);
        return e;
    }
};

}  // namespace combat_testing
