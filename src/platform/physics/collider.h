#pragma once
// 2D colliders: the shapes a node takes up in its scene's physics world.
//
// A collider belongs to the nearest enabled RigidBody2D on its node or the node's ancestors
// and moves with it; without one it is fixed in the world. Its outline is placed by its node's
// transform relative to the body's node, scale included. It is in the world while it is active
// and enabled.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/physics/shapes.h"

class b2Body;
class b2Fixture;

namespace platform {

class PhysicsWorld;
class RigidBody2D;

/// Base of the three collider kinds.
class Collider : public Behaviour {
  public:
    ~Collider() override;
    std::string_view typeName() const override { return "Collider"; }

    /// A trigger reports overlaps (onTriggerEnter/Exit) and pushes nothing.
    bool isTrigger() const { return settings_.isTrigger; }
    void setIsTrigger(bool trigger);
    /// Mass per unit area; used only by bodies that take their mass from their colliders.
    float density() const { return settings_.density; }
    void setDensity(float density);
    float friction() const { return settings_.friction; }
    void setFriction(float friction);
    /// Restitution: 0 stops dead, 1 bounces back at full speed.
    float bounciness() const { return settings_.bounciness; }
    void setBounciness(float bounciness);
    /// Moves the outline within the node's own space.
    glm::vec2 offset() const { return settings_.offset; }
    void setOffset(glm::vec2 offset);

    /// The body it moves with; null while it is fixed in the world or not in a world.
    RigidBody2D* attachedRigidbody() const { return body_; }
    /// Whether it currently takes part in a physics world.
    bool isInWorld() const { return world_ != nullptr; }
    /// How many Box2D shapes its outline became (0 when the outline was unusable).
    std::size_t shapeCount() const { return fixtures_.size(); }

    void onEnable() override;
    void onDisable() override;

    /// Describes the outline in the body's frame; `place` maps the node's local space there.
    virtual void buildShapes(const detail::Affine& place, detail::ShapeSink& sink) const = 0;

  protected:
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), settings_(other.settings_) {}
    /// Subclasses call this when their outline changes.
    void outlineChanged();

  private:
    friend class PhysicsWorld;

    struct Settings {
        bool isTrigger = false;
        float density = 1;
        float friction = 0.4f;
        float bounciness = 0;
        glm::vec2 offset{0, 0};
    };
    void materialChanged();

    Settings settings_;
    // Owned by the world while the collider is in it.
    PhysicsWorld* world_ = nullptr;
    RigidBody2D* body_ = nullptr;
    b2Body* fixedBody_ = nullptr;  // its own fixed body while it has no RigidBody2D
    std::vector<b2Fixture*> fixtures_;
    detail::Affine placement_;
    std::size_t slot_ = 0;
    int layer_ = 0;
    bool multiShape_ = false;
};

/// A rectangle of the given size centred on the offset.
class BoxCollider2D : public Cloneable<BoxCollider2D, Collider> {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(glm::vec2 size) : size_(size) {}
    std::string_view typeName() const override { return "BoxCollider2D"; }
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size);
    void buildShapes(const detail::Affine& place, detail::ShapeSink& sink) const override;

  private:
    glm::vec2 size_{1, 1};
};

/// A circle around the offset; a scaled node scales the radius by its larger axis.
class CircleCollider2D : public Cloneable<CircleCollider2D, Collider> {
  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}
    std::string_view typeName() const override { return "CircleCollider2D"; }
    float radius() const { return radius_; }
    void setRadius(float radius);
    void buildShapes(const detail::Affine& place, detail::ShapeSink& sink) const override;

  private:
    float radius_ = 0.5f;
};

/// Any simple outline. Box2D takes convex shapes of up to 8 corners: larger or concave
/// outlines are cut into such pieces; outlines that cross themselves log an error.
class PolygonCollider2D : public Cloneable<PolygonCollider2D, Collider> {
  public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<glm::vec2> points) : points_(std::move(points)) {}
    std::string_view typeName() const override { return "PolygonCollider2D"; }
    const std::vector<glm::vec2>& points() const { return points_; }
    void setPoints(std::vector<glm::vec2> points);
    void buildShapes(const detail::Affine& place, detail::ShapeSink& sink) const override;

  private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    mutable std::vector<glm::vec2> placed_;
};

/// What a collision hook learns about a contact, seen from the side that receives it.
struct Collision {
    /// The other side's collider. In an exit whose collider was destroyed meanwhile this is a
    /// stand-in whose node() is null.
    Collider* collider = nullptr;
    /// The other side's body; null when that collider is fixed in the world.
    RigidBody2D* rigidbody = nullptr;
    /// This side's collider that made the contact (null once destroyed).
    Collider* ownCollider = nullptr;
    /// World contact points; none for exits.
    int contactCount = 0;
    std::array<glm::vec2, 2> points{};
    /// Unit normal of the contact, pointing away from the other collider towards this side:
    /// point + normal * d is a spot d away from what was hit, on this side of it.
    glm::vec2 normal{0, 0};
    /// The other body's velocity minus this side's, when the contact began.
    glm::vec2 relativeVelocity{0, 0};

    /// The other collider's node; null when it was destroyed.
    Node* node() const { return collider ? collider->node() : nullptr; }
};

}  // namespace platform
