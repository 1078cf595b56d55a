/*
 * Carries one body's settings and state between game code and Box2D. Setters write settings_ first
 * and, while a b2Body exists, pass the value on; getters of simulated values ask the body first
 * and fall back to the settings or the node. The component joins the scene's physics world when
 * enabled and leaves it when disabled or destroyed. Angles are degrees here and radians in Box2D,
 * converted at each crossing. Teleports go through the node and placeBody, while MovePosition and
 * MoveRotation only queue a target with the world.
 */
#include "platform/physics/rigid_body.h"

#include <box2d/b2_body.h>

#include "platform/node.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace platform {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Must stay above zero: b2Body::SetMassData turns a mass of zero or less into 1, so an extremely
// light body would come out heavy.
constexpr float kMinMass = 1e-4f;

b2Vec2 toB2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 toGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace

// A component destroyed without being disabled first still has to leave the world, which works on
// it by reference.
RigidBody2D::~RigidBody2D() {
    if (world_) world_->removeBody(*this);
}

// The world_ test keeps a body that is already in a world from being added twice; a node outside a
// scene leaves it unattached.
void RigidBody2D::onEnable() {
    if (!world_ && node() && node()->scene()) node()->scene()->physics().addBody(*this);
}

void RigidBody2D::onDisable() {
    if (world_) world_->removeBody(*this);
}

void RigidBody2D::setBodyType(BodyType type) {
    settings_.type = type;
    if (!body_) return;
    body_->SetType(type == BodyType::Dynamic     ? b2_dynamicBody
                   : type == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody);
    // SetType makes Box2D recompute the mass from the fixtures, which would lose a mass set by
    // hand.
    applyMass();
}

// Box2D gives static and kinematic bodies a mass of 0, so for those the configured mass is
// reported instead.
float RigidBody2D::mass() const {
    if (body_ && settings_.type == BodyType::Dynamic) return body_->GetMass();
    return settings_.mass;
}

void RigidBody2D::setMass(float mass) {
    settings_.mass = mass < kMinMass ? kMinMass : mass;
    // With autoMass left on, applyMass would return before it used the new mass.
    settings_.autoMass = false;
    applyMass();
}

void RigidBody2D::setUseAutoMass(bool autoMass) {
    settings_.autoMass = autoMass;
    applyMass();
}

void RigidBody2D::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts from what the fixtures give, including the centre of mass, and then overrides it. If
    // they yield mass 4 and inertia 2 and the set mass is 1, the inertia becomes 2 * 1 / 4 = 0.5.
    body_->ResetMassData();
    if (settings_.autoMass) return;
    b2MassData data;
    body_->GetMassData(&data);
    // Box2D's inertia grows with the mass for a fixed shape: scale it along.
    if (data.mass > 0) data.I *= settings_.mass / data.mass;
    data.mass = settings_.mass;
    body_->SetMassData(&data);
}

glm::vec2 RigidBody2D::velocity() const {
    return body_ ? toGlm(body_->GetLinearVelocity()) : settings_.velocity;
}

// settings_ keeps the last value set, not the simulated one; Box2D ignores a velocity given to a
// static body.
void RigidBody2D::setVelocity(glm::vec2 velocity) {
    settings_.velocity = velocity;
    if (body_) body_->SetLinearVelocity(toB2(velocity));
}

float RigidBody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() / kDegToRad : settings_.angularVelocity;
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
    settings_.angularVelocity = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void RigidBody2D::setDrag(float drag) {
    // Negative damping would speed the body up at each step, so it is cut to 0.
    settings_.drag = drag < 0 ? 0 : drag;
    if (body_) body_->SetLinearDamping(settings_.drag);
}

void RigidBody2D::setAngularDrag(float drag) {
    settings_.angularDrag = drag < 0 ? 0 : drag;
    if (body_) body_->SetAngularDamping(settings_.angularDrag);
}

void RigidBody2D::setGravityScale(float scale) {
    settings_.gravityScale = scale;
    if (body_) body_->SetGravityScale(scale);
}

void RigidBody2D::setFreezeRotation(bool freeze) {
    settings_.freezeRotation = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // SetFixedRotation also recomputes the mass from the fixtures, so a set mass has to be put
    // back.
    applyMass();
}

void RigidBody2D::setContinuous(bool continuous) {
    settings_.continuous = continuous;
    if (body_) body_->SetBullet(continuous);
}

glm::vec2 RigidBody2D::position() const {
    if (body_) return toGlm(body_->GetPosition());
    return node() ? glm::vec2(node()->position()) : glm::vec2(0);
}

float RigidBody2D::rotation() const {
    if (body_) return body_->GetAngle() / kDegToRad;
    return node() ? node()->rotation() : 0.0f;
}

void RigidBody2D::setPosition(glm::vec2 position) {
    if (!node()) return;
    // The node is the source of truth between steps: a moved node carries the body along.
    node()->setPosition({position, node()->position().z});
    // placeBody is given no target, so the node must already hold the new position here.
    if (world_) world_->placeBody(*this);
}

void RigidBody2D::setRotation(float degrees) {
    if (!node()) return;
    node()->setRotation(degrees);
    if (world_) world_->placeBody(*this);
}

glm::vec2 RigidBody2D::worldCenterOfMass() const {
    return body_ ? toGlm(body_->GetWorldCenter()) : position();
}

// A force acts over the next step, an impulse at once: 10 on a mass of 2 adds 0.1 to the speed as
// a force in a 1/50 s step, but 5 as an impulse. The true argument wakes a sleeping body; without
// a body the call is dropped, not stored.
void RigidBody2D::addForce(glm::vec2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Force) {
        body_->ApplyForceToCenter(toB2(force), true);
    } else {
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
    }
}

void RigidBody2D::addTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Force) {
        body_->ApplyTorque(torque, true);
    } else {
        body_->ApplyAngularImpulse(torque, true);
    }
}

// A point away from the centre of mass also makes the body spin.
void RigidBody2D::addForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Force) {
        body_->ApplyForce(toB2(force), toB2(worldPoint), true);
    } else {
        body_->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
    }
}

void RigidBody2D::MovePosition(glm::vec2 position) {
    if (!world_) return;
    movePosition_ = position;
    // The flags tell whether this body is already queued, so test them before setting one. A
    // position and a rotation asked for together queue it once, and a repeated call just replaces
    // the target.
    if (!hasMovePosition_ && !hasMoveRotation_) world_->queueMove(*this);
    hasMovePosition_ = true;
}

void RigidBody2D::MoveRotation(float degrees) {
    if (!world_) return;
    moveRotation_ = degrees;
    if (!hasMovePosition_ && !hasMoveRotation_) world_->queueMove(*this);
    hasMoveRotation_ = true;
}

bool RigidBody2D::isAwake() const {
    return body_ && body_->IsAwake();
}

void RigidBody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace platform
