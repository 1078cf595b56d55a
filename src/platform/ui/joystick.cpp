/*
 * Turns pointer positions into a direction of length at most 1 and moves the handle to match.
 * Press and drag both run through follow(), while release and disabling return everything to rest.
 */
#include "platform/ui/joystick.h"

#include <glm/geometric.hpp>
#include <glm/glm.hpp>

#include "platform/clone.h"
#include "platform/node.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Joystick::remapReferences(const CloneMap& map) {
    map.remap(handle);
}

void Joystick::follow(glm::vec2 screen) {
    const RectTransform* base = node()->getBehaviour<RectTransform>();
    if (!base) return;
    glm::vec2 local;
    // On failure the last direction stays in force.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, screen, nullptr, local))
        return;
    const Rect r = base->rect();
    const glm::vec2 radius = r.size() * 0.5f;
    // Each axis is divided by its own half size; the floor avoids dividing by zero on an empty
    // base.
    glm::vec2 v = (local - r.center()) / glm::max(radius, glm::vec2(1e-3f));
    const float len = glm::length(v);
    // Past the rim only the direction counts: (3, 4) becomes (0.6, 0.8).
    if (len > 1) v /= len;
    input_ = glm::length(v) < deadZone ? glm::vec2(0) : v;
    if (RectTransform* h = handle.get()) h->setAnchoredPosition(input_ * radius * handleRange);
}

void Joystick::reset() {
    input_ = {0, 0};
    held_ = false;
    if (RectTransform* h = handle.get()) h->setAnchoredPosition({0, 0});
}

void Joystick::OnPointerDown(PointerEventData& e) {
    held_ = true;
    follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData&) {
    reset();
}

void Joystick::onDisable() {
    reset();
}

}  // namespace platform
