/*
 * Steps a four-word state with integer arithmetic and shapes its output into floats, bounded
 * integers and points. Each draw advances the state, and the rejection loops may draw more than
 * once, so results depend on the whole sequence of calls.
 */
#include "platform/random.h"

namespace platform {
namespace {
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}
}  // namespace

// An all-zero state would produce 0 for ever; mixing the seed this way gives non-zero words even
// for seed 0.
void Random::setSeed(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (auto& word : s_) word = splitmix(x);
}

std::uint32_t Random::nextUInt() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    return static_cast<float>(nextUInt() >> 8) / 16777215.0f;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the draw unbiased for spans that do not divide 2^32.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    // For a span of 10 the limit is 4294967290, so the top 6 of the 2^32 values are drawn again.
    std::uint64_t r;
    do {
        r = nextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

glm::vec2 Random::insideUnitCircle() {
    // Rejects about 21% of the points, those in the corners of the square.
    for (;;) {
        const glm::vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

}  // namespace platform
