/*
 * Builds Box2D bodies and fixtures from rigid bodies and colliders, and carries placement both
 * ways around each step: syncBeforeStep pushes node changes in, syncAfterStep writes moved bodies
 * out. The slot arrays are dense: each behaviour keeps its index in slot_, and removal moves the
 * last entry into the gap. Fixtures are made in attach and destroyed in detach, which also keep
 * the owner's collider list and mass up to date. Loops that detach or reattach colliders run over
 * a copy in the shared scratchColliders_, so nothing called from them may refill it.
 */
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
#include "platform/physics/physics_conversions.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"

namespace platform {
using namespace physics_detail;

namespace {

// Stands in for a collider that was destroyed before its exit was delivered.
class GoneCollider final : public Collider {
  public:
    std::string_view typeName() const override { return "GoneCollider"; }
    void buildShapes(const detail::Affine&, detail::ShapeSink&) const override {}
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the named types, which is treated as dynamic.
    return b2_dynamicBody;
}

// Sums up every transform write and re-parenting from node up to (not including) stop, so one
// comparison tells whether anything that places node relative to stop has changed.
std::uint64_t chainKey(const Node* node, const Node* stop) {
    // The order of the nodes counts, and each address is mixed in so that a new parent with the
    // same version still changes the key. When node is stop the loop doesn't run and the key is
    // constant; with a null stop it covers the chain up to the root.
    std::uint64_t h = 1469598103934665603ull;
    for (const Node* n = node; n && n != stop; n = n->parent()) {
        h = (h ^ n->transformVersion()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(n)) * 1099511628211ull;
    }
    return h;
}

// Turns v counter-clockwise by the angle whose cosine is c and sine is s: with c = 0 and s = 1,
// (1, 0) becomes (0, 1).
glm::vec2 rotate(glm::vec2 v, float c, float s) {
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Maps node-local points into the frame of the body on `frame` (the world when null).
detail::Affine placementIn(const Node& node, const Node* frame) {
    // Mapping the origin and the two unit points gives the columns of the node's transform, scale
    // included.
    const glm::vec2 o(node.transformPoint({0, 0, 0}));
    detail::Affine a{glm::vec2(node.transformPoint({1, 0, 0})) - o,
                     glm::vec2(node.transformPoint({0, 1, 0})) - o, o};
    if (!frame) return a;
    const glm::vec2 origin(frame->position());
    // Turning by the negative angle undoes the frame's rotation. With the frame at (2, 0) turned
    // 90 degrees, a node at (2, 3) lies at (0, 3) from it and ends up at (3, 0). The frame's scale
    // is not undone, as a Box2D body has none, so it stays in the outline.
    const float r = -frame->rotation() * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {rotate(a.c0, c, s), rotate(a.c1, c, s), rotate(a.t - origin, c, s)};
}

bool near(glm::vec2 a, glm::vec2 b) {
    // The tolerance grows with the size of a, since rounding does too: for (10, 0) it is 1.1e-4.
    // Recomputing an unchanged placement therefore doesn't force a rebuild.
    const float tolerance = 1e-5f * (1 + std::max(std::abs(a.x) + std::abs(a.y), 0.0f));
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

bool near(const detail::Affine& a, const detail::Affine& b) {
    return near(a.c0, b.c0) && near(a.c1, b.c1) && near(a.t, b.t);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), world_(b2Vec2(0, 0)), gone_(std::make_unique<GoneCollider>()) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    // Starting from the current version spares the first step a needless refilter of every
    // collider.
    matrixVersion_ = Layers::matrixVersion();
    events_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered outlives the world only as settings.
    world_.SetContactListener(nullptr);
    // Only the pointers are dropped, since world_ frees its bodies and fixtures itself. Left in
    // place, they would dangle in behaviours that live on.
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
    // The key is taken now, so the next step doesn't mistake the starting placement for a move.
    bodies_.push_back({&rb, rb.body_, node, chainKey(node, nullptr), Layers::clamp(node->layer()),
                       glm::vec2(node->lossyScale()), true});
    // Has to come after rb.world_ is set, because findOwner accepts only bodies registered here.
    // Colliders below the node then leave their former body or fixed body for this one.
    adoptColliders(rb);
    // attach does this for each collider gained; the call here covers a body that got none.
    rb.applyMass();
}

void PhysicsWorld::removeBody(RigidBody2D& rb) {
    if (rb.world_ != this) return;
    b2Body* body = rb.body_;
    // Out of the running first, so its colliders look past it for a new body.
    rb.world_ = nullptr;
    // A copy, because detach erases each collider from rb.colliders_ during the loop.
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
    // A pending move is dropped with the body. The flags spare the search through moves_ when
    // nothing is queued.
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) std::erase(moves_, Ref<RigidBody2D>(&rb));
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    // The last entry fills the gap: removing slot 1 of 4 moves entry 3 to slot 1 and sets its
    // slot_ to 1. Removing the last entry just copies it onto itself before the pop.
    const std::size_t i = rb.slot_;
    bodies_[i] = bodies_.back();
    bodies_[i].rb->slot_ = i;
    bodies_.pop_back();
}

void PhysicsWorld::adoptColliders(RigidBody2D& rb) {
    scratchColliders_.clear();
    rb.node()->getBehavioursInChildren<Collider>(scratchColliders_);
    for (Collider* c : scratchColliders_) {
        // reattach looks for the nearest body again, so a collider with a closer body of its own
        // stays with that one.
        if (c->world_ == this) reattach(*c);
    }
}

void PhysicsWorld::queueMove(RigidBody2D& rb) {
    // Only the body is stored; its target is read at the next step. Queue a body once per step: a
    // second entry would save the velocity already replaced for the move and restore that
    // afterwards.
    moves_.push_back(&rb);
}

void PhysicsWorld::placeBody(RigidBody2D& rb) {
    BodySlot& s = bodies_[rb.slot_];
    // Leave the key alone: the next step still sees the move and re-checks the outlines.
    const glm::vec3 p = s.node->position();
    s.body->SetTransform(b2Vec2(p.x, p.y), s.node->rotation() * kDegToRad);
    // SetTransform alone doesn't wake a sleeping body, which would then not react to its new
    // surroundings.
    if (s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
}

// --- colliders ------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    c.world_ = this;
    c.slot_ = colliders_.size();
    // Must be in the array before attach runs, which fills in the placeholder key and layer
    // through slot_.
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

// Rebuilds without comparing placements as reattach does, because the outline can change while the
// node stays put. Touching contacts end and begin again.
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
    // SetDensity doesn't update the body's mass by itself.
    if (c.body_) c.body_->applyMass();
}

// Walks up from the collider's own node, so the nearest body wins. The world_ check passes over
// bodies that are not registered here, including one that removeBody is just taking out. Null
// means the collider needs a fixed body.
RigidBody2D* PhysicsWorld::findOwner(const Collider& c) const {
    for (const Node* n = c.node(); n; n = n->parent()) {
        for (const auto& b : n->behaviours()) {
            auto* rb = dynamic_cast<RigidBody2D*>(b.get());
            if (rb && rb->world_ == this) return rb;
        }
    }
    return nullptr;
}

// Expects a collider that is detached and already has a slot; fixtures are appended, so attaching
// twice would double them.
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
    // CreateFixture clones the shape, so the sink can be reused for the next collider.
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
        // Comes after the fixtures, because creating them makes Box2D recompute the body's mass.
        owner->applyMass();
    } else {
        wakeAround(*body);
    }
    ColliderSlot& slot = colliders_[c.slot_];
    slot.node = node;
    // The chain stops below the owner's node, so moving the body doesn't count as a change of its
    // colliders. Without an owner it reaches the root.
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
    // Harmless on a collider that is already detached: the fixture list is empty and both pointers
    // are null.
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
    // The shapes can stay if the owner is the same and the outline has not changed relative to its
    // body. When a parent shifts a collider without a body by 5 units, its placement in its own
    // frame stays equal, so only the fixed body moves and contacts carry on. Doubling the node's
    // scale changes the placement and leads to a rebuild.
    if (!slot.dirty && owner == c.body_ && (owner || c.fixedBody_) &&
        near(placementIn(*node, owner ? owner->node() : node), c.placement_)) {
        if (!owner) {
            const glm::vec3 p = node->position();
            c.fixedBody_->SetTransform(b2Vec2(p.x, p.y), node->rotation() * kDegToRad);
            wakeAround(*c.fixedBody_);
        }
        // Without the new key, each following step would see the same change again.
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
        // Returning true keeps the query going through all candidates.
        return true;
    }
};

}  // namespace

void PhysicsWorld::wakeAround(b2Body& fixed) {
    // Box2D leaves contacts of sleeping bodies alone: a fixed collider that appears or moves
    // must wake what it touches, or enters and exits would wait for something else to.
    for (b2ContactEdge* e = fixed.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    // The contact list knows only what was touched at the old place. The query finds the
    // neighbours at the new one; it goes by bounding boxes, so it may also wake a body that is
    // near but not touching.
    WakeQuery query;
    for (b2Fixture* f = fixed.GetFixtureList(); f; f = f->GetNext()) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            world_.QueryAABB(&query, f->GetAABB(i));
        }
    }
}

// Makes Box2D ask ShouldCollide again for the collider's pairs, whose earlier answers rest on the
// old layers.
void PhysicsWorld::refilter(Collider& c) {
    for (b2Fixture* f : c.fixtures_) f->Refilter();
}

// --- the step -------------------------------------------------------------------------

void PhysicsWorld::step(float seconds) {
    // A zero or negative step changes nothing, and queued moves wait for the next real one.
    if (seconds <= 0) return;
    syncBeforeStep(seconds);
    world_.Step(seconds, kVelocityIterations, kPositionIterations);
    syncAfterStep();
}

void PhysicsWorld::syncBeforeStep(float seconds) {
    // One version number covers the whole layer matrix, so a change refilters every collider.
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
            // Only noted here, since removing it now would reorder the array under the loop.
            leaving_.push_back(s.collider);
            continue;
        }
        if (s.dirty) {
            // An inactive collider stays dirty and is looked at again at the next step.
            if (node->activeInHierarchy()) reattach(*s.collider);
            continue;
        }
        const RigidBody2D* owner = s.collider->body_;
        if (chainKey(node, owner ? owner->node() : nullptr) != s.key) {
            reattach(*colliders_[i].collider);
        }
        // If reattach rebuilt the collider, attach has already stored the current layer and the
        // comparison below finds nothing to do.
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
            // Colliders on the body's own node were skipped by the loop above, so they are
            // collected here. One on a child node may be listed twice; migrate passes over the
            // second entry because world_ has changed by then.
            for (Collider* c : s.rb->colliders_) leaving_.push_back(c);
            continue;
        }
        b2Body* body = s.body;
        // Read before the step, because a body that falls asleep during it may still have moved.
        s.awake = body->IsAwake();
        if (const std::uint64_t key = chainKey(node, nullptr); key != s.key) {
            s.key = key;
            const glm::vec3 p = node->position();
            body->SetTransform(b2Vec2(p.x, p.y), node->rotation() * kDegToRad);
            if (body->GetType() != b2_staticBody) {
                body->SetAwake(true);
                s.awake = true;
            }
            // Moving or turning the node leaves the outlines unchanged relative to the body; only
            // scale is part of them.
            if (const glm::vec2 scale(node->lossyScale()); scale != s.scale) {
                s.scale = scale;
                // A copy, as reattach may erase from and append to the body's own list.
                scratchColliders_ = s.rb->colliders_;
                for (Collider* c : scratchColliders_) reattach(*c);
            }
        }
        if (const int layer = Layers::clamp(node->layer()); layer != s.layer) {
            s.layer = layer;
            for (Collider* c : s.rb->colliders_) {
                // Colliders on child nodes have their own layer and were handled in the loop
                // above.
                if (c->node() != node) continue;
                c->layer_ = layer;
                colliders_[c->slot_].layer = layer;
                refilter(*c);
            }
        }
    }

    // Waits until both loops are done, because it reorders the slots, and comes before the moves,
    // because removeBody drops those of leaving bodies.
    if (!leaving_.empty()) migrate();

    // Entry i belongs to moves_[i]; syncAfterStep relies on the same order and skips the same
    // entries.
    savedVelocities_.resize(moves_.size());
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        RigidBody2D* rb = moves_[i].get();
        if (!rb || !rb->body_) continue;
        b2Body* body = rb->body_;
        savedVelocities_[i] = {toGlm(body->GetLinearVelocity()), body->GetAngularVelocity()};
        if (rb->hasMovePosition_) {
            // The speed that covers the gap in exactly one step: from x = 1 to x = 3 in 0.02 s
            // takes 100 units per second. Going by velocity lets the body collide on the way.
            body->SetLinearVelocity(
                toB2((rb->movePosition_ - toGlm(body->GetPosition())) / seconds));
        }
        if (rb->hasMoveRotation_) {
            // The difference isn't wrapped: going from 10 to 350 degrees turns the body by 340,
            // not back by 20.
            body->SetAngularVelocity((rb->moveRotation_ * kDegToRad - body->GetAngle()) / seconds);
        }
        body->SetAwake(true);
        // Ensures that syncAfterStep writes the result to the node even if the body was asleep
        // before.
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
        // The replaced velocity was meant for this one step; kept, it would carry the body past
        // its target.
        body->SetLinearVelocity(toB2(savedVelocities_[i].linear));
        body->SetAngularVelocity(savedVelocities_[i].angular);
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }
    moves_.clear();

    for (BodySlot& s : bodies_) {
        b2Body* body = s.body;
        // Bodies that slept through the step or are static haven't moved, so their nodes and keys
        // stay untouched.
        if (!s.awake || body->GetType() == b2_staticBody) continue;
        const b2Vec2& p = body->GetPosition();
        const float degrees = body->GetAngle() / kDegToRad;
        Node* node = s.node;
        // Without a parent, local and world placement are the same, so the conversion can be
        // skipped. Either way the node keeps its z, which physics doesn't know.
        if (!node->parent()) {
            node->setLocalPosition({p.x, p.y, node->localPosition().z});
            node->setLocalRotation(degrees);
        } else {
            node->setPosition({p.x, p.y, node->position().z});
            node->setRotation(degrees);
        }
        // Writing the node changes its chain, so the key is taken again; otherwise the next step
        // would treat the body's own motion as a move by code.
        s.key = chainKey(node, nullptr);
    }
}

void PhysicsWorld::migrate() {
    // A node moved to another scene (one that survives loads): its bodies and colliders go
    // to that scene's world.
    auto leaving = std::move(leaving_);
    leaving_.clear();
    // Everything is removed before anything is added, so the second pass finds the behaviours free
    // of this world. A reference that has become null fails both casts and is skipped.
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
        // Either order within the list works: a collider added before its body first gets a fixed
        // body and is then adopted by addBody, while one added later finds the body through
        // findOwner. The world_ checks skip what has already been added.
        if (auto* rb = dynamic_cast<RigidBody2D*>(b); rb && !rb->world_) {
            target.addBody(*rb);
        } else if (auto* c = dynamic_cast<Collider*>(b); c && !c->world_) {
            target.addCollider(*c);
        }
    }
    leaving.clear();
    leaving_ = std::move(leaving);  // keep the capacity
}

}  // namespace platform
