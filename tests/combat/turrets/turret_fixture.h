#pragma once
// A running scene with an owner entity carrying a turret on a child node, a projectile
// template for its pool, and enemies placed on demand.

#include <gtest/gtest.h>

#include <memory>

#include "../../support/service_double.h"
#include "../projectiles/projectile_fixture.h"
#include "combat/turrets/gun.h"
#include "combat/turrets/turret_grades.h"
#include "core/services/game_statistics.h"
#include "core/services/shuttle_state.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"

namespace turret_testing {

class TurretTest : public projectile_testing::ProjectileTest {
  protected:
    std::shared_ptr<platform::Template> shotTemplate;
    // What a turret asks of the rest of a level, which these tests leave out.
    QuietService<TurretGrades> quietGrades;
    QuietService<GameStatistics> quietStatistics;
    QuietService<ShuttleState> quietShuttle;
    Entity* owner = nullptr;
    PowerNode* energy = nullptr;

    void SetUp() override {
        ProjectileTest::SetUp();
        auto proto = std::make_unique<platform::Node>("Shot");
        proto->addBehaviour<Bullet>();
        proto->addBehaviour<platform::RigidBody2D>()->setGravityScale(0);
        proto->addBehaviour<platform::CircleCollider2D>(0.05f);
        shotTemplate = std::make_shared<platform::Template>(std::move(proto));
    }
    void TearDown() override {
        ProjectileTest::TearDown();
        EnergyManager::ClearAllData();
        Common::gunsTarget.reset();
    }

    /// A player's owner at the origin facing up, with an energy node holding stored energy
    /// when stored >= 0, and a turret of type T on a child node. The turret is dressed by
    /// dress before anything starts.
    template <class T = Gun, class Owner = Entity, class Dress>
    T* turret(Dress dress, float stored = -1, bool player = true) {
        platform::Node* body = engine.activeScene().createNode("Owner");
        owner = body->addBehaviour<Owner>();
        owner->MaxHealth = owner->_curHealth = 100;
        owner->Player = player;
        if (stored >= 0) {
            energy = body->addBehaviour<PowerNode>();
            energy->maxEnergy = 100;
            energy->_energy = stored;
            energy->hasDisablableMaterial = false;
        }
        T* gun = body->createChild("Turret")->addBehaviour<T>();
        gun->def.AutoTurret = true;
        gun->def.AngularOffset = -90;  // the sprite faces up at angle 0
        gun->def.muzzleOffset = 0;
        gun->def.bullet = shotTemplate;
        gun->def.bulletSpeed = 10;
        dress(*gun);
        frames(2);  // creation, then the death hook one frame later
        return gun;
    }

    /// Enemy (or player) entity with a collider at a point.
    Entity* enemy(glm::vec2 at, float health = 100, bool player = false) {
        return target(at, health, player);
    }

    /// Projectiles of the pool in flight.
    int flying(const Gun& gun) const {
        return gun.state->PoolSize - static_cast<int>(gun.state->pool->size());
    }
};

}  // namespace turret_testing
