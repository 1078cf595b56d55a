#include <glm/glm.hpp>

#include "platform/node.h"
#include "platform/ui/rect_transform.h"
#include "scenes/main/main_parts.h"

namespace scenes::main {
namespace {

constexpr glm::vec2 kReference{1280, 720};

bool stretchedOverParent(const platform::RectTransform& rt) {
    return rt.anchorMin() == glm::vec2(0, 0) && rt.anchorMax() == glm::vec2(1, 1);
}

// 0, 0.5 or 1: the screen edge a reference coordinate sits nearest, by thirds.
float edgeOf(float position, float extent) {
    if (position < extent / 3) return 0;
    if (position > extent * 2 / 3) return 1;
    return 0.5f;
}

bool pinnable(const platform::RectTransform& rt) {
    return rt.anchorMin() == glm::vec2(0, 0) && rt.anchorMax() == glm::vec2(0, 0);
}

// Moves a control laid out from the lower-left corner of the reference screen onto `anchor`,
// keeping where it sits on the reference screen.
void pin(platform::RectTransform& rt, glm::vec2 anchor) {
    const glm::vec2 at = rt.anchoredPosition();
    const glm::vec2 size = rt.sizeDelta();
    if (size.x >= kReference.x) {
        // A bar as wide as the screen stays as wide as the screen.
        rt.set({0, anchor.y}, {1, anchor.y}, rt.pivot(),
               {at.x - kReference.x * 0.5f, at.y - kReference.y * anchor.y},
               {size.x - kReference.x, size.y});
        return;
    }
    rt.setAnchors(anchor, anchor);
    rt.setAnchoredPosition(at - kReference * anchor);
}

glm::vec2 edgeAnchor(glm::vec2 centre) {
    return {edgeOf(centre.x, kReference.x), edgeOf(centre.y, kReference.y)};
}

// The reference-screen bounds of every control of a group, its nested groups included.
void groupBounds(platform::Node* container, glm::vec2& lo, glm::vec2& hi) {
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        platform::Node* child = container->child(i);
        auto* rt = child->getBehaviour<platform::RectTransform>();
        if (!rt) continue;
        if (stretchedOverParent(*rt)) {
            groupBounds(child, lo, hi);
        } else if (pinnable(*rt)) {
            lo = glm::min(lo, rt->anchoredPosition() - rt->sizeDelta() * 0.5f);
            hi = glm::max(hi, rt->anchoredPosition() + rt->sizeDelta() * 0.5f);
        }
    }
}

void pinGroup(platform::Node* container, glm::vec2 anchor) {
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        platform::Node* child = container->child(i);
        auto* rt = child->getBehaviour<platform::RectTransform>();
        if (!rt) continue;
        if (stretchedOverParent(*rt)) {
            pinGroup(child, anchor);
        } else if (pinnable(*rt)) {
            pin(*rt, anchor);
        }
    }
}

}  // namespace

void anchorToScreenEdges(platform::Node* canvas) {
    // Single controls go to their own edge; a group of them (a stretched node: the build bar,
    // the wire tools, a dialogue) moves as one, so its controls keep their places in it.
    for (std::size_t i = 0; i < canvas->childCount(); ++i) {
        platform::Node* child = canvas->child(i);
        auto* rt = child->getBehaviour<platform::RectTransform>();
        if (!rt) continue;
        if (stretchedOverParent(*rt)) {
            glm::vec2 lo(1e9f), hi(-1e9f);
            groupBounds(child, lo, hi);
            if (lo.x <= hi.x) pinGroup(child, edgeAnchor((lo + hi) * 0.5f));
        } else if (pinnable(*rt)) {
            pin(*rt, edgeAnchor(rt->anchoredPosition()));
        }
    }
}

}  // namespace scenes::main
