#pragma once
// Weighing damage vectors.

#include <span>

namespace Common {

/// One strength number for a damage vector; item prices and the ship scanner compare by it.
/// Entries the vector lacks count as 0.
float GetDPS(std::span<const float> damage);

}  // namespace Common
