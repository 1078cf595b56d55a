#pragma once
// The 2D physics world of one scene (Box2D underneath).

namespace platform {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One physics step: pushes moved nodes to their bodies, steps the world, writes the
    /// bodies back to their nodes and buffers the contacts of the step.
    void step(float seconds);
    /// Calls the contact and trigger hooks of the last step.
    void dispatchContacts();

private:
    Scene& scene_;
};

}  // namespace platform
