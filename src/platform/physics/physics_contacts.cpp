/*
 * Turns Box2D contact callbacks into collision and trigger hooks. The callbacks only queue events,
 * with the geometry and velocities of that moment; dispatchContacts later delivers each event to
 * both sides. Objects may die in between, so deliver looks them up again and copes with missing
 * ones.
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

// The enabled state is checked just before each call, so a behaviour switched off by an earlier
// hook is skipped.
template <class Call>
void callActive(Node* node, Call&& call) {
    // Hooks may add behaviours: index, and re-read the size each time.
    for (std::size_t i = 0; i < node->behaviours().size(); ++i) {
        Behaviour* b = node->behaviours()[i].get();
        if (b->isActiveAndEnabled()) call(*b);
    }
}

}  // namespace

// --- contacts -------------------------------------------------------------------------

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    // Uses the layer stored in the collider, not Node::layer. The matrix is symmetric, so fixture
    // order does not matter.
    return Layers::collides(colliderOf(fixtureA)->layer_, colliderOf(fixtureB)->layer_);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    record(contact, true);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    record(contact, false);
}

// Counts touching fixture pairs per collider pair and returns whether to report the change. Two
// pieces touching and then parting give counts 1, 2, 1, 0, and only the first and last steps
// return true.
bool PhysicsWorld::countPair(const Collider* a, const Collider* b, int delta) {
    // Ordering by address makes (a, b) and (b, a) share one entry; std::less is well defined even
    // for unrelated pointers.
    if (std::less<const Collider*>()(b, a)) std::swap(a, b);
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        PairCount& p = pairs_[i];
        if (p.a != a || p.b != b) continue;
        p.count += delta;
        if (p.count > 0) return false;  // still touching through another piece
        pairs_[i] = pairs_.back();
        pairs_.pop_back();
        return true;
    }
    // An end without a counted begin has nothing to close.
    if (delta < 0) return false;
    pairs_.push_back({a, b, delta});
    return true;
}

void PhysicsWorld::record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* ca = colliderOf(fa);
    Collider* cb = colliderOf(fb);
    // A collider cut into pieces touches through several fixture pairs: report the first
    // begin and the last end only.
    if ((ca->multiShape_ || cb->multiShape_) && !countPair(ca, cb, begin ? 1 : -1)) return;

    ContactEvent& e = events_.emplace_back();
    e.begin = begin;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    auto side = [](Side& s, Collider* c) {
        s.collider = c;
        s.node = c->node();
        s.body = c->body_;
        // Kept apart from the body, so its node can still be called if the body is gone by
        // delivery.
        s.bodyNode = c->body_ ? c->body_->node() : nullptr;
    };
    side(e.a, ca);
    side(e.b, cb);
    // Sensors produce no contact points and ended contacts have none left, so both keep a
    // pointCount of 0.
    if (begin && !e.trigger) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[static_cast<std::size_t>(i)] = toGlm(manifold.points[i]);
        }
        e.normal = toGlm(manifold.normal);
    }
    // Velocity at the contact point includes spin: 2 rad/s at 0.5 from the centre of mass adds 1
    // unit per second. Without points, the centre's velocity is used.
    const b2Vec2 at = e.pointCount > 0 ? toB2(e.points[0]) : b2Vec2(0, 0);
    e.a.velocity = toGlm(e.pointCount > 0 ? fa->GetBody()->GetLinearVelocityFromWorldPoint(at)
                                          : fa->GetBody()->GetLinearVelocity());
    e.b.velocity = toGlm(e.pointCount > 0 ? fb->GetBody()->GetLinearVelocityFromWorldPoint(at)
                                          : fb->GetBody()->GetLinearVelocity());
}

void PhysicsWorld::dispatchContacts() {
    // A nested call can return at once, because the outer loop re-reads the size and reaches
    // events added by hooks.
    if (dispatching_) return;
    dispatching_ = true;
    // Hooks may add events (a collider disabled in a hook ends its contacts): index, and
    // copy each event before calling out.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const ContactEvent e = events_[i];
        deliver(e, e.a, e.b, false);
        deliver(e, e.b, e.a, true);
    }
    events_.clear();
    dispatching_ = false;
}

void PhysicsWorld::deliver(const ContactEvent& e, const Side& self, const Side& other,
                           bool selfIsB) {
    Node* node = self.node.get();
    Node* bodyNode = self.bodyNode.get();
    // With collider and body on the same node, the hooks would otherwise run twice.
    if (bodyNode == node) bodyNode = nullptr;
    if (!node && !bodyNode) return;
    Collider* otherCollider = other.collider.get();
    // Trigger hooks take a reference, so a destroyed collider needs a substitute object.
    if (!otherCollider) otherCollider = gone_.get();

    if (e.trigger) {
        auto call = [&](Behaviour& b) {
            if (e.begin) {
                b.onTriggerEnter(*otherCollider);
            } else {
                b.onTriggerExit(*otherCollider);
            }
        };
        if (node) callActive(node, call);
        if (bodyNode) callActive(bodyNode, call);
        return;
    }
    Collision c;
    c.collider = otherCollider;
    c.rigidbody = other.body.get();
    c.ownCollider = self.collider.get();
    c.contactCount = e.pointCount;
    c.points = e.points;
    // Box2D's normal points from A to B. If B rests on A with normal (0, 1), B receives (0, 1) and
    // A receives (0, -1).
    c.normal = selfIsB ? e.normal : -e.normal;
    // Moving right at 3 into something still gives (-3, 0).
    c.relativeVelocity = other.velocity - self.velocity;
    auto call = [&](Behaviour& b) {
        if (e.begin) {
            b.onCollisionEnter(c);
        } else {
            b.onCollisionExit(c);
        }
    };
    if (node) callActive(node, call);
    if (bodyNode) callActive(bodyNode, call);
}

}  // namespace platform
