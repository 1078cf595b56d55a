/*
 * Shifts the node by velocity times the frame's delta time, leaving z unchanged.
 */
#include "combat/projectiles/constant_velocity.h"

#include "platform/engine.h"

void ConstantVelocity::lateUpdate() {
    platform::Node* n = node();
    n->setPosition(n->position() + glm::vec3(velocity, 0) * platform::engine().time().deltaTime());
}
