/*
 * Fits a canvas to the screen by choosing a scale, then giving its rect the screen size divided by
 * that scale. It runs every update but returns early while screen size and expand are unchanged.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/screen.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Canvas::refresh() {
    Node* n = node();
    if (!n) return;
    const int w = Screen::width > 0 ? Screen::width : 1;
    const int h = Screen::height > 0 ? Screen::height : 1;
    RectTransform* rt = n->getBehaviour<RectTransform>();
    if (!rt) rt = n->addBehaviour<RectTransform>();
    if (w == width_ && h == height_ && expand == fittedExpand_) return;
    width_ = w;
    height_ = h;
    fittedExpand_ = expand;
    if (expand) {
        scale_ = std::min(w / referenceResolution.x, h / referenceResolution.y);
    } else {
        const float lw = std::log2(w / referenceResolution.x);
        const float lh = std::log2(h / referenceResolution.y);
        // Blending logarithms lets opposite ratios cancel: 2560x360 against 1280x720 gives 1 and
        // -1, so a match of 0.5 yields scale 1.
        scale_ = std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
    }
    n->setLocalScale({scale_, scale_, 1});
    rt->set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {w / scale_, h / scale_});
    n->setLocalPosition({w * 0.5f, h * 0.5f, 0});
}

}  // namespace platform
