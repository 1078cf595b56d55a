#pragma once
// Inside the physics module: turning collider outlines into Box2D shapes.

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <glm/vec2.hpp>
#include <span>
#include <string>
#include <vector>

namespace platform::detail {

/// A 2D affine map: p -> c0 * p.x + c1 * p.y + t. Places a collider node's local outline in
/// the frame of the body it is attached to.
struct Affine {
    glm::vec2 c0{1, 0};
    glm::vec2 c1{0, 1};
    glm::vec2 t{0, 0};

    glm::vec2 apply(glm::vec2 p) const { return c0 * p.x + c1 * p.y + t; }
    float determinant() const { return c0.x * c1.y - c1.x * c0.y; }
    bool operator==(const Affine&) const = default;
};

/// Collects the Box2D shapes of one collider. Outlines that Box2D cannot take as they are
/// (more than 8 corners, concave) are cut into pieces; unusable ones log an error.
class ShapeSink {
  public:
    void clear(std::string owner);
    void addCircle(glm::vec2 centre, float radius);
    /// Any simple outline, in either winding.
    void addOutline(std::span<const glm::vec2> points);

    const std::vector<b2PolygonShape>& polygons() const { return polygons_; }
    const std::vector<b2CircleShape>& circles() const { return circles_; }

  private:
    void addConvexPiece(std::span<const glm::vec2> points);

    std::string owner_;
    std::vector<b2PolygonShape> polygons_;
    std::vector<b2CircleShape> circles_;
    std::vector<glm::vec2> scratch_;
    std::vector<glm::vec2> piece_;
    std::vector<int> ring_;
};

/// Cleans an outline for decomposition: drops repeated points and the closing duplicate and
/// makes the winding counter-clockwise. Returns false when fewer than 3 distinct points or
/// no area remain.
bool normaliseOutline(std::vector<glm::vec2>& points);
/// Whether no two edges of an outline cross.
bool isSimple(std::span<const glm::vec2> points);
/// Whether a counter-clockwise outline is convex (collinear corners allowed).
bool isConvex(std::span<const glm::vec2> points);
/// Splits a counter-clockwise simple outline into triangles by ear clipping; appends the
/// corner indices, three per triangle. Returns false when the outline is not simple.
bool triangulate(std::span<const glm::vec2> points, std::vector<int>& ring,
                 std::vector<int>& triangles);

}  // namespace platform::detail
