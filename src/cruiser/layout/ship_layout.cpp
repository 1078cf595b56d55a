#include "cruiser/layout/ship_layout.h"

#include <cmath>

namespace ShipLayout {

std::optional<SerializableCell> operator+(const std::optional<SerializableCell>& a,
                                          const std::optional<SerializableCell>& b) {
    if (!a) return b;
    if (!b) return a;
    SerializableCell sum;
    sum.x = a->x + b->x;
    sum.y = a->y + b->y;
    return sum;
}

float StoredRotation(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle wraps to exactly 360 in float arithmetic.
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace ShipLayout
