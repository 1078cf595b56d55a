/*
 * Computes a UI rect from its anchors, pivot and size delta within the parent's rect, and converts
 * between the node's local position and the anchored position. Derived values are not stored, so
 * rects and anchored positions are worked out again on each call. Setters that alter anchors,
 * pivot or size go through changeKeepingChildren, which reads the anchored positions first,
 * applies the change and then writes them back as local positions. The functions at the end carry
 * screen points through an optional camera into a rect's space.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/node.h"
#include "platform/render/camera.h"

namespace platform {

// Recurses upwards, because the parent's rect() asks for its own parent's rect in turn. The climb
// stops at a node whose parent is missing or has no RectTransform. The zero size returned there
// makes the anchors add nothing, so the size is sizeDelta_ alone.
Rect RectTransform::parentRect() const {
    const Node* n = node();
    const Node* p = n ? n->parent() : nullptr;
    if (!p) return {};
    const RectTransform* pr = p->getBehaviour<RectTransform>();
    return pr ? pr->rect() : Rect{};
}

// The point in the parent's space that the anchored position is measured from. With a parent
// spanning x -100 to 100, anchors 0 and 1 and pivot 0.25, lo is -100, hi is 100 and the result is
// -50.
glm::vec2 RectTransform::anchorReference(const Rect& parent) const {
    const glm::vec2 lo = parent.min() + parent.size() * anchorMin_;
    const glm::vec2 hi = parent.min() + parent.size() * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

// With a parent 200 wide, anchors 0 and 1, a size delta of -20 and pivot 0.5, the width is 180 and
// x is -90. The node's position plays no part here.
Rect RectTransform::rect() const {
    const Rect parent = parentRect();
    const glm::vec2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::anchoredPosition() const {
    if (!node()) return {0, 0};
    const glm::vec3 p = node()->localPosition();
    return glm::vec2(p.x, p.y) - anchorReference(parentRect());
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    const glm::vec2 a = anchoredPosition();
    return {a.x, a.y, node() ? node()->localPosition().z : 0};
}

void RectTransform::setAnchoredPosition(glm::vec2 position) {
    if (!node()) return;
    const glm::vec2 p = anchorReference(parentRect()) + position;
    node()->setLocalPosition({p.x, p.y, node()->localPosition().z});
}

namespace {

// Every rect below a node, parents before their children, with its anchored position.
void collectBelow(Node* n, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
    // A child without a RectTransform adds no entry, but the rects under it are still collected.
    // The list holds raw pointers, so the nodes must stay alive until the positions are written
    // back.
    for (const auto& c : n->children()) {
        if (auto* r = c->getBehaviour<RectTransform>()) out.emplace_back(r, r->anchoredPosition());
        collectBelow(c.get(), out);
    }
}

}  // namespace

template <class Change>
void RectTransform::changeKeepingChildren(Change change) {
    Node* n = node();
    if (!n) {
        change();
        return;
    }
    const glm::vec2 own = anchoredPosition();
    // Every rect below keeps its anchored position while this rect changes. All are read
    // before the change: a stretched child's rect changes with this one, so its children's
    // positions read afterwards would already be off.
    std::vector<std::pair<RectTransform*, glm::vec2>> below;
    collectBelow(n, below);
    change();
    // The reference points now follow the new values, so writing the old anchored positions gives
    // new local positions. Since rect() depends on no position, only reading before the change
    // matters, not the order of these writes.
    setAnchoredPosition(own);
    for (auto& [r, a] : below) r->setAnchoredPosition(a);
}

// `kept` must have been read before the parent's rect changed. Read afterwards, it would be
// measured from the new reference point.
void RectTransform::parentRectChanged(glm::vec2 kept) {
    changeKeepingChildren([] {});
    setAnchoredPosition(kept);
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    changeKeepingChildren([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::setPivot(glm::vec2 pivot) {
    changeKeepingChildren([&] { pivot_ = pivot; });
}

void RectTransform::setSizeDelta(glm::vec2 sizeDelta) {
    // An unchanged size skips the walk over the whole subtree.
    if (sizeDelta == sizeDelta_) return;
    changeKeepingChildren([&] { sizeDelta_ = sizeDelta; });
}

// Solves rect() for the size delta: with a parent 200 wide and anchors 0 and 1, a size of 150
// needs a delta of 150 - 200 = -50. When both anchors coincide, the delta is the size itself.
void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
    const Rect parent = parentRect();
    glm::vec2 d = sizeDelta_;
    const int i = axis == 0 ? 0 : 1;
    d[i] = size - (anchorMax_[i] - anchorMin_[i]) * parent.size()[i];
    setSizeDelta(d);
}

RectTransform& RectTransform::set(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
                                  glm::vec2 anchored, glm::vec2 sizeDelta) {
    changeKeepingChildren([&] {
        anchorMin_ = aMin;
        anchorMax_ = aMax;
        pivot_ = pivot;
        sizeDelta_ = sizeDelta;
    });
    // Must follow the change, which restores the old anchored position and whose new anchors and
    // pivot decide the reference point.
    setAnchoredPosition(anchored);
    return *this;
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& corners) const {
    const Rect r = rect();
    const Node* n = node();
    const glm::vec3 local[4] = {{r.x, r.y, 0},
                                {r.x, r.y + r.height, 0},
                                {r.x + r.width, r.y + r.height, 0},
                                {r.x + r.width, r.y, 0}};
    for (int i = 0; i < 4; ++i) {
        corners[static_cast<std::size_t>(i)] = n ? n->transformPoint(local[i]) : local[i];
    }
}

bool RectTransform::containsWorldPoint(glm::vec3 world) const {
    if (!node()) return false;
    const glm::vec3 local = node()->inverseTransformPoint(world);
    return rect().contains({local.x, local.y});
}

namespace RectTransformUtility {

// The depth is taken from the rect's node, whatever the camera returns, so the result lies at the
// pivot's z.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screen,
                                        const Camera* camera, glm::vec3& world) {
    const Node* n = rect.node();
    const float z = n ? n->position().z : 0;
    if (!camera) {
        world = {screen.x, screen.y, z};
        return true;
    }
    const glm::vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    world = {w.x, w.y, z};
    return true;
}

// Without a node it returns false and leaves `local` untouched.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen,
                                        const Camera* camera, glm::vec2& local) {
    glm::vec3 world;
    if (!rect.node() || !ScreenPointToWorldPointInRectangle(rect, screen, camera, world))
        return false;
    const glm::vec3 l = rect.node()->inverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen,
                                  const Camera* camera) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) &&
           rect.rect().contains(local);
}

glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 world) {
    if (!camera) return {world.x, world.y};
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace RectTransformUtility

}  // namespace platform
