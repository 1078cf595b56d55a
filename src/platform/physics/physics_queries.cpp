/*
 * Answers ray casts and overlap tests in two layers. A PhysicsWorld method runs one query on its
 * own Box2D world through a short-lived callback object, which drops unwanted fixtures with
 * accepts() and turns the rest into colliders. The Physics2D methods repeat that query over the
 * running scenes' worlds and merge the answers. Each world casts the same clamped length, so ray
 * fractions from different worlds can be compared and sorted together.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_conversions.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"

namespace platform {
using namespace physics_detail;

namespace {
// Box2D needs a finite segment; this is far beyond any level.
constexpr float kLongestRay = 1e6f;

bool accepts(const Collider* c, std::uint32_t mask, bool hitTriggers) {
    if (!c || !c->node()) return false;
    if (!hitTriggers && c->isTrigger()) return false;
    // Bit n of the mask stands for layer n: mask 8 shifted by layer 3 leaves 1 and passes, shifted
    // by layer 2 it leaves 2, whose low bit is 0.
    return (mask >> Layers::clamp(c->node()->layer())) & 1u;
}

// The fixture must have passed accepts() first, because its collider is dereferenced here without
// a check.
RaycastHit2D makeHit(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction,
                     float length) {
    RaycastHit2D hit;
    hit.collider = colliderOf(fixture);
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.point = toGlm(point);
    hit.normal = toGlm(normal);
    hit.fraction = fraction;
    hit.distance = fraction * length;
    return hit;
}

}  // namespace

// --- queries --------------------------------------------------------------------------

namespace {

class ClosestRay final : public b2RayCastCallback {
  public:
    ClosestRay(std::uint32_t mask, bool triggers, float length)
        : mask_(mask), triggers_(triggers), length_(length) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        // Returning -1 tells Box2D to ignore this fixture and go on with the ray as long as it
        // was.
        if (!accepts(colliderOf(f), mask_, triggers_)) return -1;
        hit = makeHit(f, p, n, fraction, length_);
        // Returning the fraction cuts the ray off at this hit. Box2D reports fixtures in no useful
        // order, but after the cut no later report can be farther away, so hit may be overwritten
        // without comparing.
        return fraction;
    }
    RaycastHit2D hit;

  private:
    std::uint32_t mask_;
    bool triggers_;
    float length_;
};

class AllRay final : public b2RayCastCallback {
  public:
    AllRay(std::uint32_t mask, bool triggers, float length, std::vector<RaycastHit2D>& out)
        : mask_(mask), triggers_(triggers), length_(length), out_(out), first_(out.size()) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        Collider* c = colliderOf(f);
        if (!accepts(c, mask_, triggers_)) return -1;
        // One hit per collider, even when its outline was cut into pieces.
        for (std::size_t i = first_; i < out_.size(); ++i) {
            if (out_[i].collider != c) continue;
            // The pieces arrive in any order: after a hit at 0.6, one at 0.4 on the same collider
            // replaces it, and one at 0.8 is dropped.
            if (fraction < out_[i].fraction) out_[i] = makeHit(f, p, n, fraction, length_);
            return 1;
        }
        out_.push_back(makeHit(f, p, n, fraction, length_));
        // Returning 1 keeps the ray at full length, so fixtures behind this one are still
        // reported.
        return 1;
    }

  private:
    std::uint32_t mask_;
    bool triggers_;
    float length_;
    std::vector<RaycastHit2D>& out_;
    // Where this cast's own hits begin. The vector may already hold another world's hits, which
    // the search for duplicates need not visit.
    std::size_t first_;
};

class OverlapQuery final : public b2QueryCallback {
  public:
    OverlapQuery(const b2Shape* probe, std::uint32_t mask, bool triggers)
        : probe_(probe), mask_(mask), triggers_(triggers) {}
    // Box2D offers fixtures by bounding box only, so the exact shape test decides. Returning true
    // asks for the next candidate and false ends the query, which makes found the first match met
    // and not the nearest.
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = colliderOf(f);
        if (!accepts(c, mask_, triggers_)) return true;
        // The probe is given in world coordinates already, so only the fixture's shape needs a
        // transform.
        const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
        if (!b2TestOverlap(f->GetShape(), 0, probe_, 0, f->GetBody()->GetTransform(), identity))
            return true;
        found = c;
        return false;
    }
    Collider* found = nullptr;

  private:
    const b2Shape* probe_;
    std::uint32_t mask_;
    bool triggers_;
};

class PointQuery final : public b2QueryCallback {
  public:
    PointQuery(b2Vec2 point, std::uint32_t mask, bool triggers)
        : point_(point), mask_(mask), triggers_(triggers) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = colliderOf(f);
        // The box query only narrows the candidates; TestPoint checks the real outline.
        if (!accepts(c, mask_, triggers_) || !f->TestPoint(point_)) return true;
        found = c;
        return false;
    }
    Collider* found = nullptr;

  private:
    b2Vec2 point_;
    std::uint32_t mask_;
    bool triggers_;
};

// The cast's unit direction and length, or false when there is nothing to cast.
bool castSegment(glm::vec2 direction, float distance, glm::vec2& unit, float& length) {
    const float l = std::hypot(direction.x, direction.y);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // The length check also guards the division below.
    if (!(l > 1e-12f) || !(distance > 0)) return false;
    unit = direction / l;
    // An infinite distance becomes 1e6 here, which keeps the end point finite.
    length = std::min(distance, kLongestRay);
    return true;
}

}  // namespace

RaycastHit2D PhysicsWorld::raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                   std::uint32_t layerMask, bool hitTriggers) {
    glm::vec2 unit;
    float length;
    if (!castSegment(direction, distance, unit, length)) return {};
    ClosestRay cast(layerMask, hitTriggers, length);
    world_.RayCast(&cast, toB2(origin), toB2(origin + unit * length));
    return cast.hit;
}

// Leaves out untouched when the direction is zero or the distance is not positive, and never
// clears it, so that several worlds can append to one list.
void PhysicsWorld::raycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                              std::uint32_t layerMask, bool hitTriggers,
                              std::vector<RaycastHit2D>& out) {
    glm::vec2 unit;
    float length;
    if (!castSegment(direction, distance, unit, length)) return;
    AllRay cast(layerMask, hitTriggers, length, out);
    world_.RayCast(&cast, toB2(origin), toB2(origin + unit * length));
}

Collider* PhysicsWorld::overlapCircle(glm::vec2 centre, float radius, std::uint32_t layerMask,
                                      bool hitTriggers) {
    // Refuses negative and NaN radii; a radius of zero is still a valid probe.
    if (!(radius >= 0)) return nullptr;
    b2CircleShape probe;
    probe.m_p = toB2(centre);
    probe.m_radius = radius;
    b2AABB box;
    box.lowerBound.Set(centre.x - radius, centre.y - radius);
    box.upperBound.Set(centre.x + radius, centre.y + radius);
    OverlapQuery query(&probe, layerMask, hitTriggers);
    world_.QueryAABB(&query, box);
    return query.found;
}

Collider* PhysicsWorld::overlapPoint(glm::vec2 point, std::uint32_t layerMask, bool hitTriggers) {
    // The point is widened by the slop on each side just to find candidates. PointQuery then tests
    // the point itself, so the margin doesn't enlarge any collider.
    b2AABB box;
    box.lowerBound.Set(point.x - b2_linearSlop, point.y - b2_linearSlop);
    box.upperBound.Set(point.x + b2_linearSlop, point.y + b2_linearSlop);
    PointQuery query(toB2(point), layerMask, hitTriggers);
    world_.QueryAABB(&query, box);
    return query.found;
}

// --- Physics2D ------------------------------------------------------------------------

namespace {

// Visits the active scene's world first, then the persistent one if it is a different scene and
// not empty, so no scene is asked twice. Without an engine nothing is visited and the callers
// return their empty results.
template <class Visit>
void forEachWorld(Visit&& visit) {
    if (!Engine::exists()) return;
    Engine& e = engine();
    visit(e.activeScene().physics());
    if (&e.persistentScene() != &e.activeScene() && !e.persistentScene().physics().empty()) {
        visit(e.persistentScene().physics());
    }
}

}  // namespace

Node* RaycastHit2D::node() const {
    return collider ? collider->node() : nullptr;
}

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                std::uint32_t layerMask) {
    RaycastHit2D best;
    forEachWorld([&](PhysicsWorld& w) {
        const RaycastHit2D hit = w.raycast(origin, direction, distance, layerMask, hitTriggers_);
        // The strict comparison keeps the active scene's hit when both worlds report the same
        // fraction.
        if (hit && (!best || hit.fraction < best.fraction)) best = hit;
    });
    return best;
}

std::size_t Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                  std::uint32_t layerMask, std::vector<RaycastHit2D>& out) {
    // Cleared once here, because each world only appends.
    out.clear();
    forEachWorld([&](PhysicsWorld& w) {
        w.raycastAll(origin, direction, distance, layerMask, hitTriggers_, out);
    });
    // Needed even for a single world, as hits come in no set order. Hits with equal fractions may
    // end up either way round.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return out.size();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction,
                                                float distance, std::uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    RaycastAll(origin, direction, distance, layerMask, out);
    return out;
}

Collider* Physics2D::OverlapCircle(glm::vec2 centre, float radius, std::uint32_t layerMask) {
    Collider* found = nullptr;
    forEachWorld([&](PhysicsWorld& w) {
        // A later world is asked only while nothing has been found, so the active scene takes
        // precedence.
        if (!found) found = w.overlapCircle(centre, radius, layerMask, hitTriggers_);
    });
    return found;
}

Collider* Physics2D::OverlapPoint(glm::vec2 point, std::uint32_t layerMask) {
    Collider* found = nullptr;
    forEachWorld([&](PhysicsWorld& w) {
        if (!found) found = w.overlapPoint(point, layerMask, hitTriggers_);
    });
    return found;
}

}  // namespace platform
