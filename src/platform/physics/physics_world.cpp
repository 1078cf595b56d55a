#include "platform/physics/physics_world.h"

namespace platform {

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float /*seconds*/) {}
void PhysicsWorld::dispatchContacts() {}

}  // namespace platform
