#pragma once
// The one seeded uniform random source (xoshiro128**): same seed, same sequence, on every
// platform and standard library.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

namespace platform {

class Random {
  public:
    explicit Random(std::uint32_t seed = 0) { setSeed(seed); }
    void setSeed(std::uint32_t seed);

    std::uint32_t nextUInt();
    /// A float in [0, 1], both ends included.
    float value();
    /// A float in [min, max], both ends included.
    float Range(float min, float max) { return min + (max - min) * value(); }
    /// An integer in [min, max): the upper end is excluded; max <= min gives min.
    int Range(int min, int max);
    /// A point inside the unit circle (uniform over its area).
    glm::vec2 insideUnitCircle();

    std::array<std::uint32_t, 4> state() const { return s_; }

  private:
    std::array<std::uint32_t, 4> s_{};
};

}  // namespace platform
