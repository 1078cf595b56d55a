#pragma once
// The player's shuttle: an Entity steered by the on-screen joystick (or WASD and the arrow
// keys), firing its fitted guns while the attack control (or Space, or F) is held. It turns
// into a non-solid ghost for a while on request or after a death, and respawns at the core
// a moment after it is destroyed; it gives no loot and is never destroyed.

#include <glm/vec2.hpp>
#include <vector>

#include "combat/entity.h"
#include "core/services/shuttle_state.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/task.h"
#include "platform/ui/joystick.h"
#include "shuttle/items/item.h"

class Gun;
class GhostButton;
class MyHealthBar;
class UIColorTint;
class CollisionChecker;

/// What the shuttle is: authored values (from the shuttle content) and the scene's controls.
struct MyShipDef {
    float maxSpeed = 5;
    /// Degrees per second.
    float AngularSpeed = 180;
    float acceleration = 6;
    float MaxCogCollectDist = 4;
    float MaxCogMagnetDist = 4;
    float AngularClamper = 40;
    float minAngularSpeed = 1.5f;
    float camShakeMultiplyer = 0.5f;
    bool shakeCameraOnDeath = true;
    bool autoShootAlways = false;
    /// Seconds from the death to the respawn at the core.
    float respawnTime = 1;
    /// Seconds the respawned shuttle stays a ghost.
    float deathGhostTime = 15;

    platform::Ref<platform::RigidBody2D> rb;
    /// The shuttle's own solid collider, off while ghost.
    platform::Ref<platform::Collider> solid;
    platform::Ref<platform::Joystick> joystick;
    platform::Ref<platform::Node> Collector;
    std::vector<platform::Ref<platform::ParticleSystem>> engines;
    platform::Ref<MyHealthBar> healthBar;
    platform::Ref<platform::Node> ghostOutline;
    platform::Ref<UIColorTint> ghostTime;
    platform::Ref<GhostButton> ghostButton;
    std::vector<platform::Ref<platform::Node>> GunSockets;
    std::vector<platform::Ref<platform::Node>> GadgetSockets;
    platform::Ref<CollisionChecker> collisionChecker;
};

/// What the flying shuttle does; a template copy starts it anew.
struct MyShipState {
    platform::Ref<platform::SpriteRenderer> sprtRend;
    float ghostRemainingTime = 0;
    platform::TaskHandle ghostResetter;
    bool isGhost = false;
    float speed = 0;
    glm::vec2 velocity{0, 0};
    std::vector<platform::Ref<Gun>> guns;
    std::vector<float> startEmission;
    bool loaded = false;
    float attackBoost = 1;
    bool shoot = false;
    float TargAngle = 0;
    float clamper = 0;
    float posZ = 0;
};

class MyShip : public platform::Cloneable<MyShip, Entity>,
               public ShuttleState,
               public Items::HullBody {
  public:
    std::string_view typeName() const override { return "MyShip"; }

    MyShipDef def;
    platform::Fresh<MyShipState> ship;

    bool isGhostNow() const { return ship->isGhost; }
    void SetIsGhost(bool value);
    float AttackBoost() const { return ship->attackBoost; }
    void SetAttackBoost(float value);
    void SetGhostForTime(float time);
    void Shoot(bool flag) { ship->shoot = flag; }
    /// Fits the current build, loading it first when there is none: the hull's stats, look
    /// and sockets, then each gun and gadget into its socket. Without an item archive the
    /// guns already under the sockets stay. Runs once.
    void LoadShip();
    /// A new instance of the item's object template, with its stats, fitted into the socket.
    platform::Node* GetItemNodeAndApply(const Items::Item& it, platform::Node* realSocket);

    // --- HullBody ----------------------------------------------------------------------
    void TakeHullStats(float maxHP, float maxSpeed, float acceleration,
                       float angularSpeed) override;

    /// The direction the player steers: the joystick, else the keys (WASD, arrows).
    glm::vec2 SteerDirection() const;
    /// The attack control, Space or F held, else autoShootAlways; never while ghost.
    bool ShouldShoot() const;

    // --- Entity ------------------------------------------------------------------------
    void SetHealth(float value) override;
    void Kill(bool dummy) override;
    void start() override;
    void fixedUpdate() override;
    void remapReferences(const platform::CloneMap& map) override;

    // --- ShuttleState ------------------------------------------------------------------
    bool IsGhost() const override { return ship->isGhost; }
    void SetGhost(float seconds) override { SetGhostForTime(seconds); }
    const platform::Node* CollectorNode() const override { return def.Collector.get(); }
    float CogMagnetDist() const override { return def.MaxCogMagnetDist; }
    float CogCollectDist() const override { return def.MaxCogCollectDist; }

    /// One flight step of dt seconds: thrust, braking, turning and the speed limit.
    void FlightStep(glm::vec2 direction, float dt);

  private:
    void respawn();
    void fitHull(const Items::Hull& hull);
};
