#pragma once
// Physics queries against the running scenes: ray casts and overlap tests.
//
// Queries see the active scene's world and the world of the nodes that survive scene loads.
// A layer mask selects colliders by their node's layer (bit i = layer i). A ray that starts
// inside a collider does not hit that collider.

#include <cstdint>
#include <glm/vec2.hpp>
#include <limits>
#include <vector>

#include "platform/physics/layers.h"

namespace platform {

class Collider;
class Node;
class RigidBody2D;

/// One ray hit. Pointers stay valid until the colliders change (next frame at the latest).
struct RaycastHit2D {
    Collider* collider = nullptr;
    RigidBody2D* rigidbody = nullptr;
    glm::vec2 point{0, 0};
    glm::vec2 normal{0, 0};
    float distance = 0;
    /// Distance as a part of the cast's length (0 at the origin, 1 at its end).
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
    Node* node() const;
};

class Physics2D {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The first hit along the ray, or an empty hit. direction need not be unit length.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = kInfinity,
                                std::uint32_t layerMask = Layers::kAllLayers);
    /// Every collider along the ray, nearest first, one hit each, into out (cleared first);
    /// returns the count. Reusing out avoids allocating.
    static std::size_t RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                  std::uint32_t layerMask, std::vector<RaycastHit2D>& out);
    static std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction,
                                                float distance = kInfinity,
                                                std::uint32_t layerMask = Layers::kAllLayers);
    /// A collider that overlaps the circle or contains the point, or null.
    static Collider* OverlapCircle(glm::vec2 centre, float radius,
                                   std::uint32_t layerMask = Layers::kAllLayers);
    static Collider* OverlapPoint(glm::vec2 point, std::uint32_t layerMask = Layers::kAllLayers);

    /// Whether queries report triggers (default: yes; the game filters with layers).
    static bool queriesHitTriggers() { return hitTriggers_; }
    static void setQueriesHitTriggers(bool hit) { hitTriggers_ = hit; }

  private:
    static inline bool hitTriggers_ = true;
};

}  // namespace platform
