#include "platform/physics/physics_world.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"

namespace platform {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Box2D needs a finite segment; this is far beyond any level.
constexpr float kLongestRay = 1e6f;

b2Vec2 toB2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 toGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Sums up every transform write and re-parenting from node up to (not including) stop, so one
// comparison tells whether anything that places node relative to stop has changed.
std::uint64_t chainKey(const Node* node, const Node* stop) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Node* n = node; n && n != stop; n = n->parent()) {
        h = (h ^ n->transformVersion()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(n)) * 1099511628211ull;
    }
    return h;
}

glm::vec2 rotate(glm::vec2 v, float c, float s) {
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Maps node-local points into the frame of the body on `frame` (the world when null).
detail::Affine placementIn(const Node& node, const Node* frame) {
    const glm::vec2 o(node.transformPoint({0, 0, 0}));
    detail::Affine a{glm::vec2(node.transformPoint({1, 0, 0})) - o,
                     glm::vec2(node.transformPoint({0, 1, 0})) - o, o};
    if (!frame) return a;
    const glm::vec2 origin(frame->position());
    const float r = -frame->rotation() * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {rotate(a.c0, c, s), rotate(a.c1, c, s), rotate(a.t - origin, c, s)};
}

bool near(glm::vec2 a, glm::vec2 b) {
    const float tolerance = 1e-5f * (1 + std::max(std::abs(a.x) + std::abs(a.y), 0.0f));
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

bool near(const detail::Affine& a, const detail::Affine& b) {
    return near(a.c0, b.c0) && near(a.c1, b.c1) && near(a.t, b.t);
}

bool accepts(const Collider* c, std::uint32_t mask, bool hitTriggers) {
    if (!c || !c->node()) return false;
    if (!hitTriggers && c->isTrigger()) return false;
    return (mask >> Layers::clamp(c->node()->layer())) & 1u;
}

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

// Stands in for a collider that was destroyed before its exit was delivered.
class GoneCollider final : public Collider {
  public:
    std::string_view typeName() const override { return "GoneCollider"; }
    void buildShapes(const detail::Affine&, detail::ShapeSink&) const override {}
};

template <class Call>
void callActive(Node* node, Call&& call) {
    // Hooks may add behaviours: index, and re-read the size each time.
    for (std::size_t i = 0; i < node->behaviours().size(); ++i) {
        Behaviour* b = node->behaviours()[i].get();
        if (b->isActiveAndEnabled()) call(*b);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), world_(b2Vec2(0, 0)), gone_(std::make_unique<GoneCollider>()) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    matrixVersion_ = Layers::matrixVersion();
    events_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered outlives the world only as settings.
    world_.SetContactListener(nullptr);
    for (ColliderSlot& s : colliders_) {
        s.collider->world_ = nullptr;
        s.collider->body_ = nullptr;
        s.collider->fixedBody_ = nullptr;
        s.collider->fixtures_.clear();
    }
    for (BodySlot& s : bodies_) {
        s.rb->world_ = nullptr;
        s.rb->body_ = nullptr;
        s.rb->colliders_.clear();
    }
}

// --- bodies ---------------------------------------------------------------------------

void PhysicsWorld::addBody(RigidBody2D& rb) {
    Node* node = rb.node();
    const RigidBody2D::Settings& s = rb.settings_;
    b2BodyDef def;
    def.type = toB2(s.type);
    const glm::vec3 p = node->position();
    def.position.Set(p.x, p.y);
    def.angle = node->rotation() * kDegToRad;
    def.linearVelocity = toB2(s.velocity);
    def.angularVelocity = s.angularVelocity * kDegToRad;
    def.linearDamping = s.drag;
    def.angularDamping = s.angularDrag;
    def.gravityScale = s.gravityScale;
    def.fixedRotation = s.freezeRotation;
    def.bullet = s.continuous;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = world_.CreateBody(&def);
    rb.world_ = this;
    rb.slot_ = bodies_.size();
    bodies_.push_back({&rb, rb.body_, node, chainKey(node, nullptr), Layers::clamp(node->layer()),
                       glm::vec2(node->lossyScale()), true});
    adoptColliders(rb);
    rb.applyMass();
}

void PhysicsWorld::removeBody(RigidBody2D& rb) {
    if (rb.world_ != this) return;
    b2Body* body = rb.body_;
    // Out of the running first, so its colliders look past it for a new body.
    rb.world_ = nullptr;
    scratchColliders_ = rb.colliders_;
    for (Collider* c : scratchColliders_) {
        detach(*c);
        if (c->node()->activeInHierarchy() && c->enabled()) {
            attach(*c, findOwner(*c));
        } else {
            colliders_[c->slot_].dirty = true;  // leaving too, or re-homed at the next step
        }
    }
    rb.colliders_.clear();
    // Velocities and settings live on in the behaviour for when it comes back.
    rb.settings_.velocity = toGlm(body->GetLinearVelocity());
    rb.settings_.angularVelocity = body->GetAngularVelocity() / kDegToRad;
    world_.DestroyBody(body);
    rb.body_ = nullptr;
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) std::erase(moves_, Ref<RigidBody2D>(&rb));
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    const std::size_t i = rb.slot_;
    bodies_[i] = bodies_.back();
    bodies_[i].rb->slot_ = i;
    bodies_.pop_back();
}

void PhysicsWorld::adoptColliders(RigidBody2D& rb) {
    scratchColliders_.clear();
    rb.node()->getBehavioursInChildren<Collider>(scratchColliders_);
    for (Collider* c : scratchColliders_) {
        if (c->world_ == this) reattach(*c);
    }
}

void PhysicsWorld::queueMove(RigidBody2D& rb) {
    moves_.push_back(&rb);
}

void PhysicsWorld::placeBody(RigidBody2D& rb) {
    BodySlot& s = bodies_[rb.slot_];
    // Leave the key alone: the next step still sees the move and re-checks the outlines.
    const glm::vec3 p = s.node->position();
    s.body->SetTransform(b2Vec2(p.x, p.y), s.node->rotation() * kDegToRad);
    if (s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
}

// --- colliders ------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    c.world_ = this;
    c.slot_ = colliders_.size();
    colliders_.push_back({&c, c.node(), 0, 0, false, false});
    attach(c, findOwner(c));
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    detach(c);
    const std::size_t i = c.slot_;
    colliders_[i] = colliders_.back();
    colliders_[i].collider->slot_ = i;
    colliders_.pop_back();
    c.world_ = nullptr;
}

void PhysicsWorld::rebuildCollider(Collider& c) {
    detach(c);
    attach(c, findOwner(c));
}

void PhysicsWorld::updateMaterial(Collider& c) {
    const Collider::Settings& s = c.settings_;
    if (!c.fixtures_.empty() && c.fixtures_[0]->IsSensor() != s.isTrigger) {
        // Box2D would carry touching contacts over unchanged; end them and start afresh.
        rebuildCollider(c);
        return;
    }
    for (b2Fixture* f : c.fixtures_) {
        f->SetDensity(s.density);
        f->SetFriction(s.friction);
        f->SetRestitution(s.bounciness);
    }
    if (c.body_) c.body_->applyMass();
}

RigidBody2D* PhysicsWorld::findOwner(const Collider& c) const {
    for (const Node* n = c.node(); n; n = n->parent()) {
        for (const auto& b : n->behaviours()) {
            auto* rb = dynamic_cast<RigidBody2D*>(b.get());
            if (rb && rb->world_ == this) return rb;
        }
    }
    return nullptr;
}

void PhysicsWorld::attach(Collider& c, RigidBody2D* owner) {
    Node* node = c.node();
    // Without a body the collider gets a fixed body of its own on its node, so moving the
    // node moves that body instead of rebuilding the shapes (and restarting contacts).
    c.placement_ = placementIn(*node, owner ? owner->node() : node);
    sink_.clear(node->name());
    c.buildShapes(c.placement_, sink_);

    b2FixtureDef def;
    def.density = c.settings_.density;
    def.friction = c.settings_.friction;
    def.restitution = c.settings_.bounciness;
    def.isSensor = c.settings_.isTrigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.layer_ = Layers::clamp(node->layer());
    c.multiShape_ = sink_.polygons().size() + sink_.circles().size() > 1;
    b2Body* body = owner ? owner->body_ : nullptr;
    if (!owner) {
        b2BodyDef fixed;
        fixed.type = b2_staticBody;
        const glm::vec3 p = node->position();
        fixed.position.Set(p.x, p.y);
        fixed.angle = node->rotation() * kDegToRad;
        body = c.fixedBody_ = world_.CreateBody(&fixed);
    }
    for (const b2PolygonShape& shape : sink_.polygons()) {
        def.shape = &shape;
        c.fixtures_.push_back(body->CreateFixture(&def));
    }
    for (const b2CircleShape& shape : sink_.circles()) {
        def.shape = &shape;
        c.fixtures_.push_back(body->CreateFixture(&def));
    }
    c.body_ = owner;
    if (owner) {
        owner->colliders_.push_back(&c);
        owner->applyMass();
    } else {
        wakeAround(*body);
    }
    ColliderSlot& slot = colliders_[c.slot_];
    slot.node = node;
    slot.key = chainKey(node, owner ? owner->node() : nullptr);
    slot.layer = c.layer_;
    slot.onBodyNode = owner && owner->node() == node;
    slot.dirty = false;
}

void PhysicsWorld::detach(Collider& c) {
    // Destroying a touching fixture reports the end of its contact (an exit for both sides).
    for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
    c.fixtures_.clear();
    c.multiShape_ = false;
    if (c.fixedBody_) {
        world_.DestroyBody(c.fixedBody_);
        c.fixedBody_ = nullptr;
    }
    if (RigidBody2D* owner = c.body_) {
        c.body_ = nullptr;
        std::erase(owner->colliders_, &c);
        owner->applyMass();
    }
}

void PhysicsWorld::reattach(Collider& c) {
    RigidBody2D* owner = findOwner(c);
    Node* node = c.node();
    ColliderSlot& slot = colliders_[c.slot_];
    if (!slot.dirty && owner == c.body_ && (owner || c.fixedBody_) &&
        near(placementIn(*node, owner ? owner->node() : node), c.placement_)) {
        if (!owner) {
            const glm::vec3 p = node->position();
            c.fixedBody_->SetTransform(b2Vec2(p.x, p.y), node->rotation() * kDegToRad);
            wakeAround(*c.fixedBody_);
        }
        slot.key = chainKey(node, owner ? owner->node() : nullptr);
        return;
    }
    detach(c);
    attach(c, owner);
}

namespace {

class WakeQuery final : public b2QueryCallback {
  public:
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
        return true;
    }
};

}  // namespace

void PhysicsWorld::wakeAround(b2Body& fixed) {
    // Box2D leaves contacts of sleeping bodies alone: a fixed collider that appears or moves
    // must wake what it touches, or enters and exits would wait for something else to.
    for (b2ContactEdge* e = fixed.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    WakeQuery query;
    for (b2Fixture* f = fixed.GetFixtureList(); f; f = f->GetNext()) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            world_.QueryAABB(&query, f->GetAABB(i));
        }
    }
}

void PhysicsWorld::refilter(Collider& c) {
    for (b2Fixture* f : c.fixtures_) f->Refilter();
}

// --- the step -------------------------------------------------------------------------

void PhysicsWorld::step(float seconds) {
    if (seconds <= 0) return;
    syncBeforeStep(seconds);
    world_.Step(seconds, kVelocityIterations, kPositionIterations);
    syncAfterStep();
}

void PhysicsWorld::syncBeforeStep(float seconds) {
    if (const std::uint32_t v = Layers::matrixVersion(); v != matrixVersion_) {
        matrixVersion_ = v;
        for (ColliderSlot& s : colliders_) refilter(*s.collider);
    }

    // Colliders below their body's node (or without a body): re-parented or moved by code?
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& s = colliders_[i];
        if (s.onBodyNode && !s.dirty) continue;  // its body's slot follows its node
        Node* node = s.node;
        if (node->scene() != &scene_) {
            leaving_.push_back(s.collider);
            continue;
        }
        if (s.dirty) {
            if (node->activeInHierarchy()) reattach(*s.collider);
            continue;
        }
        const RigidBody2D* owner = s.collider->body_;
        if (chainKey(node, owner ? owner->node() : nullptr) != s.key) {
            reattach(*colliders_[i].collider);
        }
        ColliderSlot& now = colliders_[i];
        if (const int layer = Layers::clamp(node->layer()); layer != now.layer) {
            now.layer = layer;
            now.collider->layer_ = layer;
            refilter(*now.collider);
        }
    }

    // Bodies: nodes moved by code make their bodies jump.
    for (BodySlot& s : bodies_) {
        Node* node = s.node;
        if (node->scene() != &scene_) {
            leaving_.push_back(s.rb);
            for (Collider* c : s.rb->colliders_) leaving_.push_back(c);
            continue;
        }
        b2Body* body = s.body;
        s.awake = body->IsAwake();
        if (const std::uint64_t key = chainKey(node, nullptr); key != s.key) {
            s.key = key;
            const glm::vec3 p = node->position();
            body->SetTransform(b2Vec2(p.x, p.y), node->rotation() * kDegToRad);
            if (body->GetType() != b2_staticBody) {
                body->SetAwake(true);
                s.awake = true;
            }
            if (const glm::vec2 scale(node->lossyScale()); scale != s.scale) {
                s.scale = scale;
                scratchColliders_ = s.rb->colliders_;
                for (Collider* c : scratchColliders_) reattach(*c);
            }
        }
        if (const int layer = Layers::clamp(node->layer()); layer != s.layer) {
            s.layer = layer;
            for (Collider* c : s.rb->colliders_) {
                if (c->node() != node) continue;
                c->layer_ = layer;
                colliders_[c->slot_].layer = layer;
                refilter(*c);
            }
        }
    }

    if (!leaving_.empty()) migrate();

    savedVelocities_.resize(moves_.size());
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        RigidBody2D* rb = moves_[i].get();
        if (!rb || !rb->body_) continue;
        b2Body* body = rb->body_;
        savedVelocities_[i] = {toGlm(body->GetLinearVelocity()), body->GetAngularVelocity()};
        if (rb->hasMovePosition_) {
            body->SetLinearVelocity(
                toB2((rb->movePosition_ - toGlm(body->GetPosition())) / seconds));
        }
        if (rb->hasMoveRotation_) {
            body->SetAngularVelocity((rb->moveRotation_ * kDegToRad - body->GetAngle()) / seconds);
        }
        body->SetAwake(true);
        bodies_[rb->slot_].awake = true;
    }
}

void PhysicsWorld::syncAfterStep() {
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        RigidBody2D* rb = moves_[i].get();
        if (!rb || !rb->body_) continue;
        b2Body* body = rb->body_;
        if (body->GetType() != b2_dynamicBody) {
            // Nothing pushes back on a kinematic body: land exactly on the target.
            const b2Vec2 p = rb->hasMovePosition_ ? toB2(rb->movePosition_) : body->GetPosition();
            const float a = rb->hasMoveRotation_ ? rb->moveRotation_ * kDegToRad : body->GetAngle();
            body->SetTransform(p, a);
        }
        body->SetLinearVelocity(toB2(savedVelocities_[i].linear));
        body->SetAngularVelocity(savedVelocities_[i].angular);
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }
    moves_.clear();

    for (BodySlot& s : bodies_) {
        b2Body* body = s.body;
        if (!s.awake || body->GetType() == b2_staticBody) continue;
        const b2Vec2& p = body->GetPosition();
        const float degrees = body->GetAngle() / kDegToRad;
        Node* node = s.node;
        if (!node->parent()) {
            node->setLocalPosition({p.x, p.y, node->localPosition().z});
            node->setLocalRotation(degrees);
        } else {
            node->setPosition({p.x, p.y, node->position().z});
            node->setRotation(degrees);
        }
        s.key = chainKey(node, nullptr);
    }
}

void PhysicsWorld::migrate() {
    // A node moved to another scene (one that survives loads): its bodies and colliders go
    // to that scene's world.
    auto leaving = std::move(leaving_);
    leaving_.clear();
    for (const Ref<Behaviour>& ref : leaving) {
        Behaviour* b = ref.get();
        if (auto* rb = dynamic_cast<RigidBody2D*>(b)) {
            removeBody(*rb);
        } else if (auto* c = dynamic_cast<Collider*>(b)) {
            removeCollider(*c);
        }
    }
    for (const Ref<Behaviour>& ref : leaving) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled() || !b->node()->scene()) continue;
        PhysicsWorld& target = b->node()->scene()->physics();
        if (auto* rb = dynamic_cast<RigidBody2D*>(b); rb && !rb->world_) {
            target.addBody(*rb);
        } else if (auto* c = dynamic_cast<Collider*>(b); c && !c->world_) {
            target.addCollider(*c);
        }
    }
    leaving.clear();
    leaving_ = std::move(leaving);  // keep the capacity
}

// --- contacts -------------------------------------------------------------------------

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    return Layers::collides(colliderOf(fixtureA)->layer_, colliderOf(fixtureB)->layer_);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    record(contact, true);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    record(contact, false);
}

bool PhysicsWorld::countPair(const Collider* a, const Collider* b, int delta) {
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
        s.bodyNode = c->body_ ? c->body_->node() : nullptr;
    };
    side(e.a, ca);
    side(e.b, cb);
    if (begin && !e.trigger) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[static_cast<std::size_t>(i)] = toGlm(manifold.points[i]);
        }
        e.normal = toGlm(manifold.normal);
    }
    const b2Vec2 at = e.pointCount > 0 ? toB2(e.points[0]) : b2Vec2(0, 0);
    e.a.velocity = toGlm(e.pointCount > 0 ? fa->GetBody()->GetLinearVelocityFromWorldPoint(at)
                                          : fa->GetBody()->GetLinearVelocity());
    e.b.velocity = toGlm(e.pointCount > 0 ? fb->GetBody()->GetLinearVelocityFromWorldPoint(at)
                                          : fb->GetBody()->GetLinearVelocity());
}

void PhysicsWorld::dispatchContacts() {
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
    if (bodyNode == node) bodyNode = nullptr;
    if (!node && !bodyNode) return;
    Collider* otherCollider = other.collider.get();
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
    c.normal = selfIsB ? e.normal : -e.normal;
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

// --- queries --------------------------------------------------------------------------

namespace {

class ClosestRay final : public b2RayCastCallback {
  public:
    ClosestRay(std::uint32_t mask, bool triggers, float length)
        : mask_(mask), triggers_(triggers), length_(length) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        if (!accepts(colliderOf(f), mask_, triggers_)) return -1;
        hit = makeHit(f, p, n, fraction, length_);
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
            if (fraction < out_[i].fraction) out_[i] = makeHit(f, p, n, fraction, length_);
            return 1;
        }
        out_.push_back(makeHit(f, p, n, fraction, length_));
        return 1;
    }

  private:
    std::uint32_t mask_;
    bool triggers_;
    float length_;
    std::vector<RaycastHit2D>& out_;
    std::size_t first_;
};

class OverlapQuery final : public b2QueryCallback {
  public:
    OverlapQuery(const b2Shape* probe, std::uint32_t mask, bool triggers)
        : probe_(probe), mask_(mask), triggers_(triggers) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = colliderOf(f);
        if (!accepts(c, mask_, triggers_)) return true;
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
    if (!(l > 1e-12f) || !(distance > 0)) return false;
    unit = direction / l;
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
    b2AABB box;
    box.lowerBound.Set(point.x - b2_linearSlop, point.y - b2_linearSlop);
    box.upperBound.Set(point.x + b2_linearSlop, point.y + b2_linearSlop);
    PointQuery query(toB2(point), layerMask, hitTriggers);
    world_.QueryAABB(&query, box);
    return query.found;
}

// --- Physics2D ------------------------------------------------------------------------

namespace {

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
        if (hit && (!best || hit.fraction < best.fraction)) best = hit;
    });
    return best;
}

std::size_t Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                  std::uint32_t layerMask, std::vector<RaycastHit2D>& out) {
    out.clear();
    forEachWorld([&](PhysicsWorld& w) {
        w.raycastAll(origin, direction, distance, layerMask, hitTriggers_, out);
    });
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
