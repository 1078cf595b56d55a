#pragma once
// A 2D rigid body: makes its node (and the colliders beneath it) move under physics.
//
// After each physics step the node's world position and rotation are written from the body;
// a node moved by code in between makes the body jump there before the next step. Settings
// may be made before the body is in a world; they are applied when it enters.

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"

class b2Body;

namespace platform {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class RigidBody2D : public Cloneable<RigidBody2D> {
  public:
    RigidBody2D() = default;
    RigidBody2D(const RigidBody2D& other) : Cloneable(other), settings_(other.settings_) {}
    ~RigidBody2D() override;
    std::string_view typeName() const override { return "RigidBody2D"; }

    BodyType bodyType() const { return settings_.type; }
    void setBodyType(BodyType type);
    bool isKinematic() const { return settings_.type == BodyType::Kinematic; }
    void setIsKinematic(bool kinematic) {
        setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }

    /// The mass; 1 unless set. A set mass holds whatever the colliders' densities, the
    /// rotational inertia following it; with useAutoMass the colliders' areas and densities
    /// decide instead.
    float mass() const;
    void setMass(float mass);
    bool useAutoMass() const { return settings_.autoMass; }
    void setUseAutoMass(bool autoMass);

    glm::vec2 velocity() const;
    void setVelocity(glm::vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Linear and angular damping.
    float drag() const { return settings_.drag; }
    void setDrag(float drag);
    float angularDrag() const { return settings_.angularDrag; }
    void setAngularDrag(float drag);
    /// Scales the world's gravity for this body (the game's worlds have none).
    float gravityScale() const { return settings_.gravityScale; }
    void setGravityScale(float scale);
    bool freezeRotation() const { return settings_.freezeRotation; }
    void setFreezeRotation(bool freeze);
    /// Continuous collision against other moving bodies, for fast projectiles.
    bool continuous() const { return settings_.continuous; }
    void setContinuous(bool continuous);

    /// The body's world position and rotation (degrees); its node's while not in a world.
    glm::vec2 position() const;
    float rotation() const;
    /// Puts the body (and its node) there at once, keeping its velocity.
    void setPosition(glm::vec2 position);
    void setRotation(float degrees);
    glm::vec2 worldCenterOfMass() const;

    void addForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(glm::vec2 force, glm::vec2 worldPoint,
                            ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to the point during the next step, pushing what is in the way (the
    /// velocity it has otherwise is kept). A kinematic body ends the step exactly there.
    void MovePosition(glm::vec2 position);
    /// The same for the rotation, in degrees.
    void MoveRotation(float degrees);

    bool isAwake() const;
    void wakeUp();
    bool isInWorld() const { return body_ != nullptr; }
    const std::vector<Collider*>& attachedColliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;

    struct Settings {
        BodyType type = BodyType::Dynamic;
        float mass = 1;
        bool autoMass = false;
        glm::vec2 velocity{0, 0};
        float angularVelocity = 0;  // degrees per second
        float drag = 0;
        float angularDrag = 0.05f;
        float gravityScale = 1;
        bool freezeRotation = false;
        bool continuous = false;
    };
    void applyMass();

    Settings settings_;
    // Owned by the world while the body is in it.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;
    std::size_t slot_ = 0;
    glm::vec2 movePosition_{0, 0};
    float moveRotation_ = 0;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
};

}  // namespace platform
