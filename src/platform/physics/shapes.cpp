/*
 * Turns circles and polygon outlines into Box2D shapes, collected in a ShapeSink for one collider
 * at a time. addOutline copies the corners into scratch_, rejects bad numbers, normalises them,
 * and then tests for crossings and convexity. Small convex outlines pass whole, large ones are cut
 * into a fan and concave ones into triangles; the pieces all go through addConvexPiece. The order
 * matters, since the convexity test and the ear clipping rely on the counter-clockwise winding
 * that normaliseOutline sets up. The working buffers are members, reused from one outline to the
 * next.
 */
#include "platform/physics/shapes.h"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform::detail {
namespace {

// Box2D welds corners closer than half a linear slop; keep well clear of that.
constexpr float kWeldDistance = b2_linearSlop;
// With Box2D's default slop of 0.005 this is 0.000025 square units.
constexpr float kMinArea = kWeldDistance * kWeldDistance;

// Positive when b points counter-clockwise from a: (1,0) and (0,1) give 1.
float cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for counter-clockwise outlines. The unit square from (0,0) through (1,0),
// (1,1) and (0,1) sums to 0 + 1 + 1 + 0 = 2, so its area is 1.
float signedArea(std::span<const glm::vec2> p) {
    float twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) twice += cross(p[i], p[(i + 1) % p.size()]);
    return twice * 0.5f;
}

float distanceSquared(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Expects a counter-clockwise triangle; points on its border count as inside.
bool pointInTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

// Each segment must have the other's ends strictly on opposite sides. Segments that merely touch,
// or lie on one line, produce a zero and do not count as crossing.
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = cross(b - a, c - a);
    const float d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c);
    const float d4 = cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

bool isSimple(std::span<const glm::vec2> p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Edge i + 1 shares a corner with edge i, so it is skipped. In a quad that leaves the
        // pairs 0-2 and 1-3.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing corner
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

bool normaliseOutline(std::vector<glm::vec2>& points) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Compares with the last point kept, not the previous input, so a run of tiny steps is
        // thinned rather than lost: with a limit of 0.005, points at 0, 0.003 and 0.006 keep the
        // first and the third.
        if (out > 0 && distanceSquared(points[i], points[out - 1]) < kWeldDistance * kWeldDistance)
            continue;
        points[out++] = points[i];
    }
    // Several points at the end may sit on the first one, hence a loop.
    while (out > 1 && distanceSquared(points[0], points[out - 1]) < kWeldDistance * kWeldDistance)
        --out;
    points.resize(out);
    if (points.size() < 3) return false;
    const float area = signedArea(points);
    if (std::abs(area) < kMinArea) return false;
    if (area < 0) std::reverse(points.begin(), points.end());
    return true;
}

// Looks only at the turn at each corner, so a five-pointed star drawn in one stroke would pass;
// addOutline runs isSimple first to exclude that. The small tolerance lets nearly straight corners
// through.
bool isConvex(std::span<const glm::vec2> p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = p[i];
        const glm::vec2 b = p[(i + 1) % n];
        const glm::vec2 c = p[(i + 2) % n];
        if (cross(b - a, c - b) < -1e-6f) return false;
    }
    return true;
}

// Needs at least 3 points, since the final insert takes what is left in ring as one triangle. n
// corners give n - 2 triangles; when it returns false, tris may already hold some of them.
bool triangulate(std::span<const glm::vec2> p, std::vector<int>& ring, std::vector<int>& tris) {
    ring.clear();
    for (std::size_t i = 0; i < p.size(); ++i) ring.push_back(static_cast<int>(i));
    // Each pass clips one ear; a simple polygon always has one, so a full pass without a clip
    // means the outline crosses itself.
    std::size_t guard = 0;
    while (ring.size() > 3) {
        bool clipped = false;
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int ia = ring[(i + n - 1) % n];
            const int ib = ring[i];
            const int ic = ring[(i + 1) % n];
            const glm::vec2 a = p[static_cast<std::size_t>(ia)];
            const glm::vec2 b = p[static_cast<std::size_t>(ib)];
            const glm::vec2 c = p[static_cast<std::size_t>(ic)];
            if (cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (const int other : ring) {
                if (other == ia || other == ib || other == ic) continue;
                if (pointInTriangle(p[static_cast<std::size_t>(other)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            tris.insert(tris.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase shifted the ring and made n stale, so the search starts over.
            break;
        }
        if (!clipped || ++guard > p.size() * p.size()) return false;
    }
    tris.insert(tris.end(), ring.begin(), ring.end());
    return true;
}

void ShapeSink::clear(std::string owner) {
    owner_ = std::move(owner);
    polygons_.clear();
    circles_.clear();
}

void ShapeSink::addCircle(glm::vec2 centre, float radius) {
    // Written as a negated comparison so that NaN is refused too; isfinite then catches infinity.
    if (!(radius > kWeldDistance) || !std::isfinite(radius)) {
        Log::error("The circle collider of " + owner_ + " is too small to collide");
        return;
    }
    b2CircleShape circle;
    circle.m_p.Set(centre.x, centre.y);
    circle.m_radius = radius;
    circles_.push_back(circle);
}

void ShapeSink::addOutline(std::span<const glm::vec2> points) {
    scratch_.assign(points.begin(), points.end());
    // This has to come first: comparisons with NaN are false, so such a corner would slip past the
    // distance and area limits.
    for (const glm::vec2 p : scratch_) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::error("The collider outline of " + owner_ + " has a corner that is not a number");
            return;
        }
    }
    if (!normaliseOutline(scratch_)) {
        Log::error("The collider outline of " + owner_ + " has no area: it needs 3 corners");
        return;
    }
    if (!isSimple(scratch_)) {
        Log::error("The collider outline of " + owner_ + " crosses itself; it was left out");
        return;
    }
    const std::size_t n = scratch_.size();
    if (isConvex(scratch_)) {
        if (n <= b2_maxPolygonVertices) {
            addConvexPiece(scratch_);
            return;
        }
        // A fan from the first corner, each piece as large as Box2D allows.
        for (std::size_t k = 1; k + 1 < n;) {
            // Each piece starts on the corner where the last one ended, so no gap opens. With a
            // limit of 8 and 12 corners, the first piece is 0 with 1 to 7 and the second 0 with 7
            // to 11.
            const std::size_t end = std::min(k + b2_maxPolygonVertices - 2, n - 1);
            piece_.clear();
            piece_.push_back(scratch_[0]);
            for (std::size_t i = k; i <= end; ++i) piece_.push_back(scratch_[i]);
            addConvexPiece(piece_);
            k = end;
        }
        return;
    }
    std::vector<int> triangles;
    // Can still fail after isSimple, which lets outlines through that touch themselves without
    // crossing.
    if (!triangulate(scratch_, ring_, triangles)) {
        Log::error("The collider outline of " + owner_ + " crosses itself; it was left out");
        return;
    }
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 tri[3] = {scratch_[static_cast<std::size_t>(triangles[i])],
                                  scratch_[static_cast<std::size_t>(triangles[i + 1])],
                                  scratch_[static_cast<std::size_t>(triangles[i + 2])]};
        addConvexPiece(tri);
    }
}

void ShapeSink::addConvexPiece(std::span<const glm::vec2> points) {
    // Slivers left by collinear corners carry no area; Box2D would reject them.
    if (std::abs(signedArea(points)) < kMinArea) return;
    b2Vec2 corners[b2_maxPolygonVertices];
    const std::size_t n = std::min<std::size_t>(points.size(), b2_maxPolygonVertices);
    for (std::size_t i = 0; i < n; ++i) corners[i].Set(points[i].x, points[i].y);
    b2PolygonShape polygon;
    polygon.Set(corners, static_cast<int32>(n));
    polygons_.push_back(polygon);
}

}  // namespace platform::detail
