#pragma once
// A running scene with enemy ships made on demand under a wave node that counts "MinusOne",
// projectile templates for their guns, and player entities to aim at.

#include <gtest/gtest.h>

#include <memory>

#include "../combat/projectiles/projectile_fixture.h"
#include "combat/projectiles/rocket.h"
#include "enemies/shield_mob.h"
#include "enemies/simple_mob.h"

namespace mob_testing {

/// Counts the "MinusOne" messages that reach the wave node.
class WaveCounter : public platform::Behaviour {
  public:
    int received = 0;
    void awake() override {
        onMessage("MinusOne", [this] { ++received; });
    }
};

class MobTest : public projectile_testing::ProjectileTest {
  protected:
    std::shared_ptr<platform::Template> shotTemplate;
    std::shared_ptr<platform::Template> rocketTemplate;
    WaveCounter* wave = nullptr;

    void SetUp() override {
        ProjectileTest::SetUp();
        // As in the game, enemy projectiles pass through each other.
        const int enemyBullets = platform::Layers::NameToLayer("EnemyBullets");
        platform::Layers::setCollision(enemyBullets, enemyBullets, false);
        shotTemplate = projectileTemplate<Bullet>("Shot");
        rocketTemplate = projectileTemplate<Rocket>("Rocket");
        wave = engine.activeScene().createNode("Wave")->addBehaviour<WaveCounter>();
        // Well into the level, so a gun's first shot is not held back by its start at 0.
        frames(120);
    }
    void TearDown() override {
        ProjectileTest::TearDown();
        Common::shieldMobs.clear();
    }

    template <class T>
    static std::shared_ptr<platform::Template> projectileTemplate(const char* name) {
        auto proto = std::make_unique<platform::Node>(name);
        auto* shot = proto->addBehaviour<T>();
        shot->def.Damage = {0, 0, 0, 7, 0};
        proto->addBehaviour<platform::RigidBody2D>()->setGravityScale(0);
        proto->addBehaviour<platform::CircleCollider2D>(0.05f);
        return std::make_shared<platform::Template>(std::move(proto));
    }

    /// An enemy ship of type T at a point under the wave, with its entity, a kinematic body
    /// and one gun (2 shots per second, 3 s life, no muzzle), dressed before it starts. It
    /// returns after the ship's first physics step.
    template <class T = SimpleMob, class Dress>
    T* mob(glm::vec2 at, Dress dress) {
        platform::Node* n = wave->node()->createChild("Ship");
        n->setPosition({at, 0});
        auto* entity = n->addBehaviour<Entity>();
        entity->MaxHealth = entity->_curHealth = 100;
        auto* body = n->addBehaviour<platform::RigidBody2D>();
        body->setGravityScale(0);
        body->setIsKinematic(true);
        T* ship = n->addBehaviour<T>();
        ship->def.myGuns.resize(1);
        ship->def.bullets = {shotTemplate};
        ship->def.shotsPerSec = {2};
        ship->def.bulletLifeSpan = {3};
        ship->def.MuzzleOffset = {0};
        ship->def.changeDirectionChance = 0;
        dress(*ship);
        frames(2);  // the creation step, then the first physics step
        return ship;
    }
    SimpleMob* mob(glm::vec2 at) {
        return mob(at, [](SimpleMob&) {});
    }

    /// A player entity with a collider at a point.
    Entity* player(glm::vec2 at) { return target(at, 100, true); }

    /// The projectiles in flight whose nodes carry the name.
    std::vector<Bullet*> activeShots(std::string_view name = "Shot") {
        std::vector<Bullet*> out;
        for (const auto& n : engine.activeScene().root()->children()) {
            if (n->name() != name || !n->activeSelf()) continue;
            if (auto* shot = n->getBehaviour<Bullet>()) out.push_back(shot);
        }
        return out;
    }

    static glm::vec2 at(const SimpleMob& ship) { return glm::vec2(ship.node()->position()); }
    static int flying(const SimpleMob& ship, int gun = 0) {
        const auto k = static_cast<std::size_t>(gun);
        return static_cast<int>(ship.def.bulletLifeSpan[k] * ship.def.shotsPerSec[k] + 1.5f) -
               static_cast<int>(ship.state->pool[k]->size());
    }
};

}  // namespace mob_testing
