/*
 * Scrolls a content rect within a view rect by drag, wheel or normalized position. The movement
 * paths write the content's anchored position and then call clamp(), which measures the content in
 * the view's local space and shifts it back to the edges. Dragging works from the positions saved
 * by OnBeginDrag, so that has to run before OnDrag.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/clone.h"
#include "platform/node.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// The content's rect in the viewport's local space.
Rect contentInView(const RectTransform& c, const RectTransform& v) {
    // Corners 0 and 2 are left-down and right-up. Two corners describe the rect only while the
    // content is not rotated relative to the view.
    const auto corners = c.worldCorners();
    const glm::vec3 lo = v.node()->inverseTransformPoint(corners[0]);
    const glm::vec3 hi = v.node()->inverseTransformPoint(corners[2]);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void ScrollRect::remapReferences(const CloneMap& map) {
    map.remap(content);
    map.remap(viewport);
}

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return node() ? node()->getBehaviour<RectTransform>() : nullptr;
}

void ScrollRect::moveBy(glm::vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    c->setAnchoredPosition(c->anchoredPosition() + delta);
    // Clamping comes before the event, so listeners get the position that is really shown.
    clamp();
    onValueChanged.Invoke({0, verticalNormalizedPosition()});
}

void ScrollRect::clamp() {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v || !c->node() || !v->node()) return;
    const Rect view = v->rect();
    const Rect in = contentInView(*c, *v);
    glm::vec2 shift{0, 0};
    // For a view from 0 to 100, content from 20 to 320 shifts by -20, and content from -250 to 50
    // shifts by 50.
    for (int axis = 0; axis < 2; ++axis) {
        const float vMin = view.min()[axis], vMax = view.max()[axis];
        const float cMin = in.min()[axis], cMax = in.max()[axis];
        if (cMax - cMin <= vMax - vMin) {
            // Content smaller than the view: keep its top (or left) edge at the view's.
            shift[axis] = axis == 1 ? vMax - cMax : vMin - cMin;
        } else if (cMin > vMin) {
            shift[axis] = vMin - cMin;
        } else if (cMax < vMax) {
            shift[axis] = vMax - cMax;
        }
    }
    if (shift.x != 0 || shift.y != 0) {
        // The shift is in the view's units while anchored positions are in the content's parent's
        // units. With a view scale of 2 and a parent scale of 1, a shift of 10 becomes 20. A zero
        // scale is replaced by 1 to avoid dividing by zero.
        const float scale = c->node()->parent() ? c->node()->parent()->lossyScale().x : 1;
        const float vs = v->node()->lossyScale().x;
        c->setAnchoredPosition(c->anchoredPosition() + shift * (vs / (scale != 0 ? scale : 1)));
    }
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return 0;
    const Rect view = v->rect();
    const Rect in = contentInView(*c, *v);
    const float range = in.height - view.height;
    // Content that fits counts as scrolled to the top, which is where clamp() holds it.
    if (range <= 0) return 1;
    // With the view at y 0 and 100 high, and the content at y -50 and 300 high, the range is 200
    // and the result is 50 / 200 = 0.25.
    return std::clamp((view.y - in.y) / range, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float t) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return;
    const Rect view = v->rect();
    const Rect in = contentInView(*c, *v);
    const float range = in.height - view.height;
    if (range <= 0) return;
    const float targetY = view.y - std::clamp(t, 0.0f, 1.0f) * range;
    moveBy({0, targetY - in.y});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (RectTransform* c = content.get()) dragStartContent_ = c->anchoredPosition();
    dragStartPointer_ = e.position;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !c->node()) return;
    const Node* parent = c->node()->parent();
    const float scale = parent ? parent->lossyScale().x : 1;
    // Measured from the start of the drag rather than from the last event, so movement cut off by
    // clamp() does not build up. At a parent scale of 2, 30 pixels move the content 15 units.
    glm::vec2 delta = (e.position - dragStartPointer_) / (scale != 0 ? scale : 1);
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    c->setAnchoredPosition(dragStartContent_ + delta);
    clamp();
    onValueChanged.Invoke({0, verticalNormalizedPosition()});
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    clamp();
}

void ScrollRect::OnScroll(PointerEventData& e) {
    // Y grows upwards, so a positive wheel delta lowers the content and brings its upper part into
    // view.
    moveBy({0, -e.scrollDelta * scrollSensitivity});
}

}  // namespace platform
