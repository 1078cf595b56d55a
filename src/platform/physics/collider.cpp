/*
 * Ties each collider to its scene's physics world and describes its outline to it. Enabling joins
 * the world, while disabling or destruction leaves it, and world_ is null outside one. Setters
 * store first and then notify the world, so a collider can be set up before it joins.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/node.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace platform {

Collider::~Collider() {
    // Fixtures lead back to their collider, so they must not outlive it.
    if (world_) world_->removeCollider(*this);
}

void Collider::onEnable() {
    // The world_ check prevents joining twice; a node without a scene has no world to join.
    if (!world_ && node() && node()->scene()) node()->scene()->physics().addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    settings_.isTrigger = trigger;
    materialChanged();
}

void Collider::setDensity(float density) {
    settings_.density = density < 0 ? 0 : density;
    materialChanged();
}

void Collider::setFriction(float friction) {
    settings_.friction = friction < 0 ? 0 : friction;
    materialChanged();
}

void Collider::setBounciness(float bounciness) {
    settings_.bounciness = bounciness < 0 ? 0 : bounciness;
    materialChanged();
}

void Collider::setOffset(glm::vec2 offset) {
    settings_.offset = offset;
    outlineChanged();
}

void Collider::materialChanged() {
    if (world_) world_->updateMaterial(*this);
}

void Collider::outlineChanged() {
    if (world_) world_->rebuildCollider(*this);
}

// --- the three outlines ---------------------------------------------------------------

void BoxCollider2D::setSize(glm::vec2 size) {
    size_ = size;
    outlineChanged();
}

void BoxCollider2D::buildShapes(const detail::Affine& place, detail::ShapeSink& sink) const {
    // Half extents: size (2, 1) at offset (1, 0) spans x 0 to 2 and y -0.5 to 0.5 before
    // placement.
    const glm::vec2 h = size_ * 0.5f;
    const glm::vec2 o = offset();
    const glm::vec2 corners[4] = {
        place.apply(o + glm::vec2(-h.x, -h.y)), place.apply(o + glm::vec2(h.x, -h.y)),
        place.apply(o + glm::vec2(h.x, h.y)), place.apply(o + glm::vec2(-h.x, h.y))};
    sink.addOutline(corners);
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    outlineChanged();
}

void CircleCollider2D::buildShapes(const detail::Affine& place, detail::ShapeSink& sink) const {
    // Box2D circles cannot become ellipses, so the longer axis wins: lengths 2 and 3 turn radius
    // 0.5 into 1.5.
    const float scale =
        std::max(std::hypot(place.c0.x, place.c0.y), std::hypot(place.c1.x, place.c1.y));
    sink.addCircle(place.apply(offset()), radius_ * scale);
}

void PolygonCollider2D::setPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    outlineChanged();
}

void PolygonCollider2D::buildShapes(const detail::Affine& place, detail::ShapeSink& sink) const {
    // Scratch storage; clearing keeps its capacity for the next rebuild.
    placed_.clear();
    for (const glm::vec2 p : points_) placed_.push_back(place.apply(p + offset()));
    sink.addOutline(placed_);
}

}  // namespace platform
