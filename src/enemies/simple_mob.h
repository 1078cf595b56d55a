#pragma once
// The behaviour of an ordinary enemy ship. It picks a target among the player's entities, turns
// towards it, flies to a path point near it and fires its guns when the target is within reach.
// A DotStop ship flies to a point, brakes to a stop on it and picks the next point around its
// target, or behind a nearby shield carrier that protects it; a NonStop ship steers without
// stopping and circles its target at its preferred distance. Every gun has a pool of projectiles
// made when the ship is created; at the ship's death the idle ones are removed and the wave that
// owns the ship gets "MinusOne".

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "combat/damage_types.h"
#include "combat/entity.h"
#include "combat/projectiles/bullet.h"
#include "combat/projectiles/bullet_pool.h"
#include "enemies/pathfinder.h"
#include "platform/audio/audio_source.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/ui/animator.h"

class ShieldMob;

enum class MoveTypes : std::int32_t { DotStop = 0, NonStop = 1 };

/// One gun of an enemy ship, authored in the ship's template.
struct MobGun {
    /// Damage of a projectile before the ship's attack boost; none keeps the projectile's own.
    std::optional<std::vector<float>> damage = std::vector<float>(kDamageTypeCount, 0.0f);
    platform::Ref<platform::Node> gun;
    platform::Ref<platform::AudioSource> audioSource;
    std::shared_ptr<const platform::AudioClip> shootSound;
};

/// What an enemy ship is: authored on its template and copied whole into every instance.
struct SimpleMobDef {
    float attackBoost = 1;
    /// Seconds between target searches.
    float UpdateTime = 0.1f;
    /// Degrees per second.
    float rotationSpeed = 10;
    /// Top speed, units per second; read and written through Speed().
    float _speed = 2.6f;
    float Acceleration = 1;
    /// Added to the facing angle to orient the sprite.
    float AngularOffset = 0;
    std::vector<platform::Ref<platform::ParticleSystem>> Engines;
    MoveTypes moveType = MoveTypes::DotStop;
    /// NonStop: chance per direction check to reverse the circling direction.
    float changeDirectionChance = 0.05f;
    float preferableDistance = 4;
    Pathfinder::TargetSearchTypes TargetSearchType = Pathfinder::TargetSearchTypes::Closest;
    bool searchProtector = true;
    float maxProtectorDistance = 10;
    bool isBulletRocket = false;
    float attackDistance = 6;
    std::vector<MobGun> myGuns;
    // Per gun, indexed like myGuns.
    std::vector<std::shared_ptr<const platform::Template>> bullets;
    std::vector<float> shotsPerSec;
    std::vector<float> bulletLifeSpan;
    /// Its absolute value is the delay from the muzzle flash to the shot.
    std::vector<float> MuzzleOffset;
    /// May be shorter than myGuns.
    std::vector<platform::Ref<platform::Animator>> Muzzle;
    float changeRotationCheckInterval = 0.1f;
};

/// What a flying ship has found and done; a template copy starts it anew.
struct SimpleMobState {
    platform::Ref<Entity> en;
    platform::Ref<platform::RigidBody2D> rb;
    platform::Ref<platform::Node> target;
    /// Per gun, indexed like myGuns; sized at creation.
    std::vector<float> lastShotTime;
    /// Idle projectiles of each gun; the projectiles hold weak references to them.
    std::vector<std::shared_ptr<BulletPool>> pool;
    std::vector<float> startEmission;
    Pathfinder::SearchCriteria searchCriteria = nullptr;
    platform::Ref<ShieldMob> protector;
    float currentSpeed = 0;
    /// NonStop: the current velocity.
    glm::vec3 curSpeed{0, 0, 0};
    glm::vec2 curTargetPoint{0, 0};
    int reachedShip = 0;
    float lastCheck = 0;
    bool goingRight = true;
    float _lastTargetCheckTime = -100;
    bool released = false;
    bool created = false;
};

class SimpleMob : public platform::Cloneable<SimpleMob> {
  public:
    std::string_view typeName() const override { return "SimpleMob"; }
    SimpleMob() = default;
    SimpleMob(const SimpleMob&) = default;
    ~SimpleMob() override;

    SimpleMobDef def;
    platform::Fresh<SimpleMobState> state;

    // --- added by SimpleMob, in order ------------------------------------------------------
    /// A new vector: the gun's damage x attackBoost; none for a gun without damage.
    virtual std::optional<std::vector<float>> getGunDamage(int gunIndex) const;
    virtual void OnDeath();
    /// The creation step.
    void start() override;
    virtual float Speed() const { return def._speed; }
    virtual void SetSpeed(float value) { def._speed = value; }
    virtual void FindProtector();
    virtual void FindTarget();
    virtual void Rotate(glm::vec3 targetPos);
    virtual void CreateShot(int gunID);
    virtual void Shoot();
    void update() override {}
    /// The physics step.
    void fixedUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    /// Moves the body one step towards point and returns the 2D distance from where the ship
    /// stood before the step to point. nextPoint is not used.
    float Move(glm::vec3 point, float DeltaTime, std::optional<glm::vec3> nextPoint = {});

    void onDestroy() override;
    void remapReferences(const platform::CloneMap& map) override;

  protected:
    /// The ship's position, with the current path point's plane.
    glm::vec3 position() const;
    /// Destroys the idle projectiles over the next seconds and blocks the pools, so that those
    /// still in flight destroy themselves when they come back. Runs once.
    void ReleasePools();

  private:
    glm::vec2 pickDotStopPoint();
};
