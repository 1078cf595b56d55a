#pragma once
// Conversions between the engine's and Box2D's types, shared by the physics world's files.

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include <glm/vec2.hpp>

namespace platform {

class Collider;

namespace physics_detail {

inline b2Vec2 toB2(glm::vec2 v) {
    return {v.x, v.y};
}
inline glm::vec2 toGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

inline Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

}  // namespace physics_detail
}  // namespace platform
