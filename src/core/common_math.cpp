/*
 * Provides stateless helpers for angles in degrees, arrays of floats and points in the plane. The
 * MultiplyArray overloads differ in ownership: those taking a span or a pointer return a new
 * vector, while those taking nested vectors or an Array2D scale the caller's data in place and
 * return a reference to it. Length comparisons use squared values, which order the same way
 * without a root.
 */
#include "core/common_math.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/common_log.h"

namespace Common {

float NormalizedAngle(float a) {
    // fmod keeps the sign of its first argument: 725 gives 5, while -90 stays -90 and becomes 270
    // below.
    const float r = std::fmod(a, 360.0f);
    if (r >= 0) return r;
    // A tiny negative remainder plus 360 rounds to 360 in float; that is a full turn, so 0.
    const float wrapped = r + 360.0f;
    return wrapped < 360.0f ? wrapped : 0.0f;
}

float AngleBetween(float a, float b) {
    return std::abs(NormalizedAngle(a) - NormalizedAngle(b));
}

float ToSignedAngle(float a) {
    // The remainder lies strictly between -360 and 360, so one full turn is enough to bring it
    // into range: 270 becomes -90 and -190 becomes 170. Both -180 and 180 are returned as they
    // are.
    const float r = std::fmod(a, 360.0f);
    if (r < -180.0f) return r + 360.0f;
    if (r > 180.0f) return r - 360.0f;
    return r;
}

float AngleBetweenLines(glm::vec3 a, glm::vec3 b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // A vector of zero length has no direction; returning 0 avoids dividing by zero.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
    const float theta = std::acos(cosine) * 57.29578f;
    // Lines have no heading, so the answer never exceeds 90: (1, 0, 0) and (-1, 1, 0) are 135
    // degrees apart as vectors and 45 as lines.
    return theta > 90.0f ? 180.0f - theta : theta;
}

float AngleBetweenLines2D(glm::vec2 a, glm::vec2 b) {
    return AngleBetweenLines(glm::vec3(a, 0.0f), glm::vec3(b, 0.0f));
}

std::vector<float> MultiplyArray(std::span<const float> arr, float value) {
    std::vector<float> result(arr.begin(), arr.end());
    for (float& v : result) v *= value;
    return result;
}

std::optional<std::vector<float>> MultiplyArray(const std::vector<float>* arr, float value) {
    // A null array gives no value, which callers can tell apart from an empty vector.
    if (!arr) return std::nullopt;
    return MultiplyArray(std::span<const float>(*arr), value);
}

std::vector<std::vector<float>>& MultiplyArray(std::vector<std::vector<float>>& arr, float value) {
    for (auto& row : arr) {
        for (float& v : row) v *= value;
    }
    return arr;
}

core::Array2D<float>& MultiplyArray(core::Array2D<float>& arr, float value) {
    for (float& v : arr.cells()) v *= value;
    return arr;
}

std::span<float> AbsArray(std::span<float> arr) {
    for (float& v : arr) v = std::abs(v);
    return arr;
}

std::optional<std::vector<float>> AddArray(std::vector<float>* arr, const std::vector<float>* add,
                                           bool changeSource, bool ExpandToBiggest) {
    // With either array null nothing is added: the result is a copy of arr, or no value when arr
    // itself is null.
    if (!arr || !add) {
        DebugLogError("Error in array addition!");
        return arr ? std::optional(*arr) : std::nullopt;
    }
    std::vector<float> enlarged;
    std::vector<float>* target = arr;
    // Expanding pads a copy with zeros: {1, 2} plus {10, 20, 30} gives {11, 22, 30}, and without
    // ExpandToBiggest {11, 22}.
    if (arr->size() < add->size() && ExpandToBiggest) {
        enlarged = *arr;
        enlarged.resize(add->size(), 0.0f);
        target = &enlarged;
    }
    // Entries past the shorter array are left alone rather than read out of bounds.
    const std::size_t n = std::min(target->size(), add->size());
    if (changeSource) {
        for (std::size_t i = 0; i < n; ++i) (*target)[i] += (*add)[i];
        return *target;
    }
    std::vector<float> result(target->size(), 0.0f);
    for (std::size_t i = 0; i < n; ++i) result[i] = (*target)[i] + (*add)[i];
    return result;
}

glm::vec2 GetClosestPointOnTheRectBorder(glm::vec2 rect, glm::vec2 point, bool& outside) {
    if (point.x > 0 && point.x < rect.x && point.y > 0 && point.y < rect.y) {
        outside = true;
        return rect / 2.0f;
    }
    outside = false;
    return {std::min(rect.x, std::max(point.x, 0.0f)), std::min(rect.y, std::max(point.y, 0.0f))};
}

glm::vec2 GetClosestPointOnTheRectBorder(glm::vec2 rectLeftDownCorner, glm::vec2 rect,
                                         glm::vec2 point, bool& outside) {
    // Works relative to the corner and shifts the result back: corner (10, 10), size (4, 2) and
    // point (20, 11) give (10, 1), clamped to (4, 1), hence (14, 11).
    return rectLeftDownCorner +
           GetClosestPointOnTheRectBorder(rect, point - rectLeftDownCorner, outside);
}

glm::vec2 SmallestVector(glm::vec2 a, glm::vec2 b) {
    // On equal lengths the first argument is returned.
    return glm::dot(a, a) <= glm::dot(b, b) ? a : b;
}
glm::vec3 SmallestVector(glm::vec3 a, glm::vec3 b) {
    return glm::dot(a, a) <= glm::dot(b, b) ? a : b;
}

namespace {

// The earliest point wins ties, and an empty span yields the zero vector, which looks the same as
// a real point at the origin.
template <class V>
V ClosestTo(std::span<const V> points, V point) {
    V best{};
    float bestDistance = 0;
    bool found = false;
    for (const V& p : points) {
        const V d = p - point;
        const float distance = glm::dot(d, d);
        // The found flag accepts the first point whatever its distance, so no starting maximum is
        // needed.
        if (!found || distance < bestDistance) {
            best = p;
            bestDistance = distance;
            found = true;
        }
    }
    return best;
}

}  // namespace

glm::vec3 GetClosestToPoint(std::span<const glm::vec3> points, glm::vec3 point) {
    return ClosestTo(points, point);
}
glm::vec2 GetClosestToPoint(std::span<const glm::vec2> points, glm::vec2 point) {
    return ClosestTo(points, point);
}

glm::vec3 RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::vec3 eulerAngles) {
    // Only the z angle is used, and positive angles turn counterclockwise: (2, 1) around (1, 1) by
    // 90 degrees lands on (1, 2), up to rounding. The offset in z is kept.
    const float radians = glm::radians(eulerAngles.z);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const glm::vec3 d = point - pivot;
    return pivot + glm::vec3(c * d.x - s * d.y, s * d.x + c * d.y, d.z);
}

float Sqrt(float x) {
    return std::sqrt(x);
}

}  // namespace Common
