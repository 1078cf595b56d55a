#pragma once
// The 2D physics world of one scene (Box2D underneath).
//
// The engine steps it from the frame loop; bodies and colliders enter and leave it from their
// own enable and disable hooks. Contacts found during a step are kept and handed to the hooks
// only after it, so hooks may change the world freely.
//
// Nodes tell nothing when they move or change parent. Before each step the world compares,
// for every body and every collider that is not on its body's node, a key made of the
// transform versions along the node's parent chain with the key it last saw: a changed body
// key teleports the body, a changed collider key makes the collider look for its nearest body
// again and rebuild its outline there if needed. Nodes moved to another scene take their
// bodies and colliders to that scene's world the same way.

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/shapes.h"

namespace platform {

class Behaviour;
class Collider;
class Node;
class RigidBody2D;
class Scene;

class PhysicsWorld : private b2ContactListener, private b2ContactFilter {
  public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One physics step: pushes moved nodes to their bodies, steps the world, writes the
    /// bodies back to their nodes and buffers the contacts of the step.
    void step(float seconds);
    /// Calls the contact and trigger hooks of the last step (and the exits of colliders that
    /// left the world since).
    void dispatchContacts();

    // --- queries (Physics2D gathers them over the running scenes) ----------------------
    RaycastHit2D raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                         std::uint32_t layerMask, bool hitTriggers);
    /// Appends one hit per collider, unsorted.
    void raycastAll(glm::vec2 origin, glm::vec2 direction, float distance, std::uint32_t layerMask,
                    bool hitTriggers, std::vector<RaycastHit2D>& out);
    Collider* overlapCircle(glm::vec2 centre, float radius, std::uint32_t layerMask,
                            bool hitTriggers);
    Collider* overlapPoint(glm::vec2 point, std::uint32_t layerMask, bool hitTriggers);

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    bool empty() const { return colliders_.empty() && bodies_.empty(); }

    // --- used by bodies and colliders --------------------------------------------------
    void addBody(RigidBody2D& body);
    void removeBody(RigidBody2D& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    /// Rebuilds a collider's shapes after its outline changed.
    void rebuildCollider(Collider& collider);
    /// Applies a collider's trigger flag, density, friction and bounciness to its shapes.
    void updateMaterial(Collider& collider);
    void queueMove(RigidBody2D& body);
    /// Moves a body to where its node now is, at once.
    void placeBody(RigidBody2D& body);

  private:
    struct BodySlot {
        RigidBody2D* rb;
        b2Body* body;
        Node* node;
        std::uint64_t key;  // the node's placement chain when last synced
        int layer;
        glm::vec2 scale;  // its colliders' outlines depend on it
        bool awake;       // before the step: a body that slept through it did not move
    };
    struct ColliderSlot {
        Collider* collider;
        Node* node;
        std::uint64_t key;  // the placement chain from its node up to its body's node
        int layer;
        bool onBodyNode;  // followed through its body's slot instead
        bool dirty;       // lost its body; find it a new home at the next step
    };
    struct Side {
        Ref<Collider> collider;
        Ref<Node> node;
        Ref<RigidBody2D> body;
        Ref<Node> bodyNode;
        glm::vec2 velocity{0, 0};
    };
    struct ContactEvent {
        Side a;
        Side b;
        std::array<glm::vec2, 2> points{};
        glm::vec2 normal{0, 0};  // from a to b
        int pointCount = 0;
        bool begin = false;
        bool trigger = false;
    };
    struct PairCount {
        const Collider* a;
        const Collider* b;
        int count;
    };

    // b2ContactListener / b2ContactFilter
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    void record(b2Contact* contact, bool begin);
    bool countPair(const Collider* a, const Collider* b, int delta);
    void deliver(const ContactEvent& e, const Side& self, const Side& other, bool selfIsB);

    RigidBody2D* findOwner(const Collider& collider) const;
    void attach(Collider& collider, RigidBody2D* owner);
    void detach(Collider& collider);
    void reattach(Collider& collider);
    void refilter(Collider& collider);
    void wakeAround(b2Body& fixed);
    void adoptColliders(RigidBody2D& body);
    void syncBeforeStep(float seconds);
    void syncAfterStep();
    void migrate();

    Scene& scene_;
    b2World world_;
    std::vector<BodySlot> bodies_;
    std::vector<ColliderSlot> colliders_;
    std::vector<ContactEvent> events_;
    std::vector<PairCount> pairs_;
    std::vector<Ref<RigidBody2D>> moves_;
    struct SavedVelocity {
        glm::vec2 linear;
        float angular;
    };
    std::vector<SavedVelocity> savedVelocities_;
    std::vector<Ref<Behaviour>> leaving_;  // nodes that moved to another scene
    std::vector<Collider*> scratchColliders_;
    detail::ShapeSink sink_;
    std::unique_ptr<Collider> gone_;  // stands in for destroyed colliders in exits
    std::uint32_t matrixVersion_ = 0;
    bool dispatching_ = false;
};

}  // namespace platform
