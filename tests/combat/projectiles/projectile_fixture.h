#pragma once
// A running scene with physics at one step per frame, an always-active host, a gun's pool and
// helpers that build projectiles and targets the way templates would.

#include <gtest/gtest.h>

#include <memory>

#include "../entity_fixture.h"
#include "combat/projectiles/bullet.h"
#include "core/common_state.h"
#include "platform/clone.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigid_body.h"

namespace projectile_testing {

class ProjectileTest : public combat_testing::EntityTest {
  protected:
    std::shared_ptr<BulletPool> pool = std::make_shared<BulletPool>();
    std::shared_ptr<platform::Template> boom;

    void SetUp() override {
        platform::Layers::reset();
        platform::Physics2D::setQueriesHitTriggers(true);
        engine.time().setFixedDeltaTime(kFrame);
        combat_testing::EntityTest::SetUp();
        boom = std::make_shared<platform::Template>(std::make_unique<platform::Node>("Boom"));
        Common::_gradePoints = 0;
    }
    void TearDown() override {
        combat_testing::EntityTest::TearDown();
        platform::Layers::reset();
        Common::_gradePoints = 0;
    }

    /// A projectile in the pool, inactive, made the way a gun makes its pool. With a body it
    /// flies; with trigger its collider only reports overlaps; radius 0 gives it no collider.
    template <class T = Bullet>
    T* makeProjectile(bool withBody = true, float radius = 0.1f, bool trigger = false) {
        // Inactive from the start, like the copies a gun makes: the hooks run at the first shot,
        // after the caller has finished dressing the projectile.
        platform::Node* n = engine.activeScene().createNode("Shot");
        n->setActive(false);
        auto* shot = n->addBehaviour<T>();
        if (withBody) {
            auto* body = n->addBehaviour<platform::RigidBody2D>();
            body->setGravityScale(0);
        }
        if (radius > 0) {
            auto* collider = n->addBehaviour<platform::CircleCollider2D>(radius);
            collider->setIsTrigger(trigger);
        }
        shot->def.explosion = boom;
        shot->state->pool = pool;
        pool->pushBack(shot);
        return shot;
    }

    /// Fires the pool's first projectile from a point along a facing, as a gun does.
    template <class T = Bullet>
    T* fire(glm::vec2 from, float rotation = 0, float lifeSpan = 3, float baseSpeed = 10,
            const char* layer = "MyBullets") {
        auto* shot = static_cast<T*>(pool->front());
        if (!shot) return nullptr;
        platform::Node* n = shot->node();
        n->setActive(true);
        n->setPosition({from, 0});
        n->setRotation(rotation);
        n->setLayer(platform::Layers::NameToLayer(layer));
        pool->popFront();
        shot->Init(lifeSpan, baseSpeed);
        return shot;
    }

    /// An entity with a square collider at a point.
    template <class T = Entity>
    T* target(glm::vec2 at, float health = 100, bool player = false, float size = 0.5f) {
        T* e = make<T>(health, player, false);
        e->node()->setPosition({at, 0});
        e->node()->template addBehaviour<platform::BoxCollider2D>(glm::vec2(size, size));
        frames(1);
        return e;
    }

    static std::vector<float> damage(float physical) { return {0, 0, 0, physical, 0}; }
};

}  // namespace projectile_testing
