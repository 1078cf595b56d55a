#pragma once
// Named physics layers and the table of which layers collide with which.
//
// A node's layer (Node::layer) is an index into this table. The three built-in layers are
// "Default" (0), "MyBullets" and "EnemyBullets"; more are added by name, up to 32. Every pair
// collides until told otherwise; the table is symmetric and shared by every scene.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class Layers {
  public:
    static constexpr int kMaxLayers = 32;
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    /// The index of a named layer, or -1 when there is no layer of that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer; empty for an unused or out-of-range index.
    static const std::string& LayerToName(int layer);
    /// Finds or adds a named layer; logs an error and returns -1 when all 32 are taken.
    static int add(std::string_view name);
    /// The mask with the bits of the named layers set; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

    /// Turns contacts between two layers on or off (both orders at once).
    static void setCollision(int a, int b, bool collide);
    static bool collides(int a, int b);
    /// The layers that collide with the given one, as a mask.
    static std::uint32_t collisionMask(int layer);
    /// Bumped on every change of the table, so physics worlds know to refilter.
    static std::uint32_t matrixVersion();

    /// Back to the built-in layers only, every pair colliding.
    static void reset();

    /// Layer indices outside 0..31 count as "Default".
    static int clamp(int layer) { return layer >= 0 && layer < kMaxLayers ? layer : 0; }
};

}  // namespace platform
