#pragma once
// The turret behaviour of the cruiser's blocks and of the shuttle's weapon. An auto turret
// picks the nearest living enemy within its turning limits and range, turns towards it at a
// limited speed and fires at a fixed rate while its owner's energy node pays for every shot.
// It fires pooled projectiles from one or two barrels, or an instant laser beam cast along
// its barrel. A turret on a stunned owner neither turns nor fires.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combat/damage_types.h"
#include "combat/entity.h"
#include "combat/projectiles/bullet.h"
#include "combat/projectiles/bullet_pool.h"
#include "help/simple_help_box.h"
#include "platform/audio/audio_source.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/animator.h"

/// What a turret is: authored on its template and copied whole into every instance.
struct GunDef {
    bool canRotate = true;
    /// Degrees per second.
    float RotationSpeed = 5;
    /// Added to the target's direction to orient the sprite.
    float AngularOffset = 0;
    /// Limits of the local angle and of the accepted targets, degrees from the parent's up.
    float MinAngle = -80;
    float MaxAngle = 80;
    bool MiniShipGun = false;
    bool ShouldShoot = true;
    bool isLaser = false;
    bool HasRandomDelayOnTargetAim = false;
    std::shared_ptr<const platform::AudioClip> shootSound;
    platform::Ref<platform::AudioSource> audioSource;
    bool mute = false;
    bool forceSearchForTarget = false;
    float maxDistanceToTarget = 10;
    std::vector<float> damage = std::vector<float>(kDamageTypeCount, 0.0f);
    float attackBoost = 1;
    /// Taken from the owner's energy node per shot; 0 fires for free.
    float energyPerShot = 0;
    /// The beam, drawn in its own space along its up axis.
    platform::Ref<platform::LineRenderer> LaserBeam;
    /// The spark at the beam's end.
    platform::Ref<platform::Node> LaserEnd;
    std::uint32_t lmask = platform::Layers::kAllLayers;
    bool AutoTurret = false;
    float AutoTurretUpdateTime = 0.1f;
    /// Barrel ends; with both set the shots alternate between them.
    platform::Ref<platform::Node> tronkEnd;
    platform::Ref<platform::Node> tronkEnd1;
    float shotPerSec = 1;
    std::shared_ptr<const platform::Template> bullet;
    float bulletLifeSpan = 3;
    float bulletSpeed = 0;
    platform::Ref<platform::Animator> muzzle;
    platform::Ref<platform::Animator> muzzle1;
    /// Its absolute value is the delay from the flash to the shot.
    float muzzleOffset = -0.2f;
    std::string description;
};

/// What a running turret has found and done; a template copy starts it anew.
struct GunState {
    int PoolSize = 0;
    /// Idle projectiles; the projectiles hold a weak reference to it.
    std::shared_ptr<BulletPool> pool = std::make_shared<BulletPool>();
    platform::Ref<platform::Node> target;
    platform::Ref<Killable> targetKillable;
    platform::Ref<Entity> thisEn;
    bool _gradesWereInit = false;
    bool gradesInit = false;
    /// The last computed angle to a target, degrees.
    float TargAngle = 0;
    float lastShotTime = -1;
    bool firstTronk = true;
    platform::Ref<platform::RigidBody2D> rb;
    platform::RaycastHit2D laserHit;
    platform::Ref<platform::Collider> col;
    float lastTargetUpdateTime = -100;
    bool released = false;
    /// Set at the end of the creation step; a physics step that comes first does nothing.
    bool created = false;
};

class Gun : public platform::Cloneable<Gun> {
  public:
    std::string_view typeName() const override { return "Gun"; }
    Gun() = default;
    Gun(const Gun&) = default;
    ~Gun() override;

    GunDef def;
    platform::Fresh<GunState> state;

    /// A new vector: damage x attackBoost.
    std::vector<float> Damage() const;

    // --- added by Gun, in order --------------------------------------------------------
    /// Writes what Damage() returns into out (kDamageTypeCount entries), without allocating.
    virtual void DamageInto(std::span<float> out) const;
    virtual SimpleHelp::HelpPage GetHelpPage() const;
    virtual void InitGrades();
    /// The creation step.
    void start() override;
    virtual void ManageTargets();
    virtual void FindTarget(float maxDist);
    /// The nearest entity of searchPool the turret can turn to and that the selector (when
    /// given) accepts; cleared when even that one is out of range.
    virtual void FindTarget(std::vector<platform::Ref<Entity>>& searchPool, float maxDist,
                            const std::function<bool(const Entity&)>* GoodTargetSelector);
    virtual bool CanRotateToTarget(const platform::Node* inspected);
    virtual void CreateShot();
    virtual void Shoot();
    virtual void StopLaser();
    /// The physics step.
    void fixedUpdate() override;

    void Rotation();

    /// Destroys the idle projectiles over the next frames and blocks the pool; projectiles
    /// still in flight destroy themselves when they come back. Runs once.
    void ReleasePool();

    void onDestroy() override;
    void remapReferences(const platform::CloneMap& map) override;

  protected:
    /// The owner's energy node, or null.
    PowerNode* ownerNode() const;
    void flash(platform::Animator& animator);
    void castLaser();
};
