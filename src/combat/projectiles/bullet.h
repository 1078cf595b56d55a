#pragma once
// The pooled projectile of turrets, enemy guns and bosses. Launched along its facing, it damages
// the first thing it touches, shows its one reusable explosion and goes back to its gun's pool
// when it hits or when its life span runs out.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "combat/damage_types.h"
#include "combat/projectiles/bullet_pool.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

/// What a projectile is: authored on its template and copied whole into every instance.
struct BulletDef {
    std::shared_ptr<const platform::Template> explosion;
    /// Place a hit explosion at the template's own z instead of z = 0.
    bool useExplosionZAsWorld = false;
    float ExplosionDuration = 0.25f;
    float speed = 10;
    /// The gun usually replaces it per shot.
    std::vector<float> Damage = std::vector<float>(kDamageTypeCount, 0.0f);
};

/// A projectile's flight and pool; a template copy starts it anew.
struct BulletState {
    /// Taken from the projectile's own node on its first launch.
    platform::Ref<platform::RigidBody2D> rb;
    /// The pending return at the end of the life span.
    platform::TaskHandle returner;
    /// This projectile's explosion, made once at the first launch and reused.
    platform::Ref<platform::Node> curExplosion;
    /// The owning gun's pool; empty once the gun is gone.
    std::weak_ptr<BulletPool> pool;
    /// Set by the gun per shot.
    bool isShuttleBullet = false;
};

class Bullet : public platform::Cloneable<Bullet> {
  public:
    std::string_view typeName() const override { return "Bullet"; }

    BulletDef def;
    platform::Fresh<BulletState> state;
    const bool explodeBeforePoolReturn = true;

    // --- added by Bullet, in order -----------------------------------------------------
    virtual void Init(float lifeSpan, float baseSpeed);
    virtual void Init(float lifeSpan, glm::vec2 addSpeed, float baseSpeed);
    /// Contact with another collider.
    virtual void OnCollisionEnter2D(const platform::Collision& collision);
    virtual void PlaceExplosion(glm::vec3 point);

    /// Ends the flight: explosion at the projectile, then back to the pool (or destroyed when
    /// its gun is gone).
    void ReturnToPool();
    /// Destroys the explosion and the projectile after frameOffset frames (0: at once).
    void Destroy(int frameOffset);
    /// Makes this projectile's one explosion, hidden, unless it has one or none is authored.
    /// Pools call it when they are stocked, so that none is made in combat; a launch makes it
    /// when nobody did.
    void PrepareExplosion();

    void onCollisionEnter(const platform::Collision& collision) override {
        OnCollisionEnter2D(collision);
    }
    void onDestroy() override;

  protected:
    /// Deactivates the projectile and puts it at the back of its pool; destroys it instead when
    /// it has no pool or the pool is blocked. Does nothing for a projectile already back.
    void BackToPool();
    /// Called when a flight has ended and the projectile is back in its pool.
    virtual void FlightEnded() {}

  private:
    platform::Task returnAfter(float seconds);
};
