#pragma once
// Angle arithmetic in degrees, float arrays (damage and resist vectors) and small vector
// helpers shared across the game.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <ranges>
#include <span>
#include <vector>

#include "core/common_collections.h"

namespace Common {

// --- angles (degrees) ------------------------------------------------------------------

/// a wrapped into [0, 360).
float NormalizedAngle(float a);
/// Difference of the normalised angles; not the shorter arc (10 and 350 give 340).
float AngleBetween(float a, float b);
/// a wrapped into [-180, 180].
float ToSignedAngle(float a);
/// The angle between two lines through the vectors, 0..90; 0 when either vector is zero.
float AngleBetweenLines(glm::vec3 a, glm::vec3 b);
float AngleBetweenLines2D(glm::vec2 a, glm::vec2 b);

// --- float arrays ----------------------------------------------------------------------

/// A new array of the products.
std::vector<float> MultiplyArray(std::span<const float> arr, float value);
/// The same for a damage vector that may be missing: nothing in, nothing out.
std::optional<std::vector<float>> MultiplyArray(const std::vector<float>* arr, float value);
/// In place; returns the same array.
std::vector<std::vector<float>>& MultiplyArray(std::vector<std::vector<float>>& arr, float value);
core::Array2D<float>& MultiplyArray(core::Array2D<float>& arr, float value);

/// Absolute values in place; returns the same array.
std::span<float> AbsArray(std::span<float> arr);

template <std::ranges::input_range R>
float Sum(const R& values) {
    float sum = 0;
    for (float v : values) sum += v;
    return sum;
}

/// arr + add over add's length. With changeSource the sum is written into *arr (unless arr had
/// to be enlarged, which works on a copy) and a copy is returned; without it the result has
/// arr's length and 0 past add's length. ExpandToBiggest first enlarges a shorter arr to add's
/// length with zeros. A missing array logs "Error in array addition!" and gives arr back.
std::optional<std::vector<float>> AddArray(std::vector<float>* arr, const std::vector<float>* add,
                                           bool changeSource, bool ExpandToBiggest);

// --- on-screen rectangles ----------------------------------------------------------------

/// rect is a size and point is relative to its left-down corner. A point strictly inside gives
/// the centre; any other point is clamped onto the rectangle. Despite its name, `outside` is
/// true exactly for the points inside.
glm::vec2 GetClosestPointOnTheRectBorder(glm::vec2 rect, glm::vec2 point, bool& outside);
glm::vec2 GetClosestPointOnTheRectBorder(glm::vec2 rectLeftDownCorner, glm::vec2 rect,
                                         glm::vec2 point, bool& outside);

// --- small vector and number helpers ---------------------------------------------------

inline glm::vec3 AddZ(glm::vec2 v, float z) {
    return {v.x, v.y, z};
}
inline glm::vec3 ChangeZ(glm::vec3 v, float z) {
    return {v.x, v.y, z};
}
inline glm::vec2 multiplyPerCoordinate(glm::vec2 a, glm::vec2 b) {
    return a * b;
}
inline glm::vec2 dividePerCoordinate(glm::vec2 a, glm::vec2 b) {
    return a / b;
}

/// a unless b is strictly shorter.
glm::vec2 SmallestVector(glm::vec2 a, glm::vec2 b);
glm::vec3 SmallestVector(glm::vec3 a, glm::vec3 b);

/// The point nearest to `point`, the first on ties; a default vector for no points.
glm::vec3 GetClosestToPoint(std::span<const glm::vec3> points, glm::vec3 point);
glm::vec2 GetClosestToPoint(std::span<const glm::vec2> points, glm::vec2 point);

/// pivot + rotation * (point - pivot). The game is planar, so only the z angle (degrees,
/// counterclockwise) of eulerAngles turns the point; z of the point is kept.
glm::vec3 RotatePointAroundPivot(glm::vec3 point, glm::vec3 pivot, glm::vec3 eulerAngles);
/// The inverse of a rotation about the view axis (the game's rotations are angles in degrees).
inline float Inversed(float rotationDegrees) {
    return -rotationDegrees;
}

inline float Square(float x) {
    return x * x;
}
inline int Square(int x) {
    return x * x;
}
float Sqrt(float x);
/// Note the argument order: the upper bound comes first.
inline float Clamp(float fl, float max, float min) {
    const float upper = fl < max ? fl : max;
    return upper > min ? upper : min;
}
inline glm::vec4 changeA(glm::vec4 colour, float a) {
    return {colour.r, colour.g, colour.b, a};
}
inline bool Determine(std::optional<bool> value) {
    return value.value_or(false);
}

}  // namespace Common
