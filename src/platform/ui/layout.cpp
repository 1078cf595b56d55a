/*
 * Stacks a node's active children from top to bottom in one pass, optionally sizing them. A
 * running distance y grows downwards from the top padding through each child's height and the
 * gaps, and ends as the content height, which can then become the node's own height.
 */
#include "platform/ui/layout.h"

#include "platform/node.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace platform {

void VerticalLayoutGroup::SetLayoutVertical() {
    Node* n = node();
    // Also usable while a scene is being built (before its behaviours are live).
    if (!n || !enabled() || !n->activeInHierarchy()) return;
    RectTransform* own = n->getBehaviour<RectTransform>();
    if (!own) return;
    // Padding is ordered left, right, top, bottom.
    const float innerWidth = own->width() - padding.x - padding.y;
    float y = padding.z;
    bool first = true;
    for (const auto& c : n->children()) {
        if (!c->activeSelf()) continue;
        RectTransform* rt = c->getBehaviour<RectTransform>();
        if (!rt) continue;
        const LayoutElement* le = c->getBehaviour<LayoutElement>();
        if (le && le->enabled() && le->ignoreLayout) continue;
        // Added only between placed children, so skipped ones leave no gap.
        if (!first) y += spacing;
        first = false;
        const glm::vec2 pivot = rt->pivot();
        const glm::vec2 anchored = rt->anchoredPosition();
        rt->setAnchors({0, 1}, {0, 1});
        rt->setAnchoredPosition(anchored);
        float w = rt->width();
        if (childControlWidth) {
            w = innerWidth;
            rt->setSizeWithCurrentAnchors(0, w);
        }
        float h = rt->height();
        if (le && le->enabled() && le->preferredHeight >= 0) {
            h = le->preferredHeight;
            rt->setSizeWithCurrentAnchors(1, h);
        } else if (childControlHeight) {
            if (const TextLabel* t = c->getBehaviour<TextLabel>()) {
                h = t->preferredHeight();
                rt->setSizeWithCurrentAnchors(1, h);
            }
        }
        const float x = padding.x + (innerWidth - w) * childAlignment + pivot.x * w;
        // Positions refer to the pivot and y points up: at distance 10, a child 40 tall with a
        // middle pivot lands at -30.
        rt->setAnchoredPosition({x, -(y + (1 - pivot.y) * h)});
        y += h;
    }
    y += padding.w;
    contentHeight_ = y;
    if (fitContentHeight) own->setHeight(y);
}

}  // namespace platform
