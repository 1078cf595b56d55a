/*
 * Walks the active canvases twice over: once to draw them and once to list the graphics the
 * pointer can hit. Both walks use the same canvas order, the same parent-first order and the same
 * mask arithmetic, so what is hit agrees with what lies on top. Alpha and clip are passed down by
 * value or reference through the recursion, while the renderer's clip rect is shared state that
 * each mask sets and puts back.
 */
#include "platform/ui/ui_draw.h"

#include <SDL.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <typeinfo>
#include <vector>

#include "platform/render/render_context.h"
#include "platform/render/visual_state.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

struct Clip {
    bool on = false;
    glm::vec2 min{0, 0};  // UI pixels, y up
    glm::vec2 max{0, 0};
};

// Takes the axis-aligned box around the four corners, so a rotated mask clips to its bounding box,
// and intersects it with the outer clip: x 0 to 100 and 50 to 200 leave 50 to 100. Disjoint masks
// leave min above max, which no point can satisfy. A node without a rect keeps the outer clip.
Clip clipOf(const Node& n, const Clip& outer) {
    const RectTransform* rt = n.getBehaviour<RectTransform>();
    if (!rt) return outer;
    const auto c = rt->worldCorners();
    Clip clip{true, glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])),
              glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
    if (outer.on) {
        clip.min = glm::max(clip.min, outer.min);
        clip.max = glm::min(clip.max, outer.max);
    }
    return clip;
}

// Finding the canvases visits every node of the scene each frame: whether a behaviour's type
// is a canvas is worked out once per type instead of cast for each behaviour.
Canvas* canvasOf(const Node& n) {
    static thread_local std::vector<std::pair<const std::type_info*, bool>> types;
    for (const auto& b : n.behaviours()) {
        const std::type_info* type = &typeid(*b);
        auto it = std::find_if(types.begin(), types.end(),
                               [type](const auto& t) { return t.first == type; });
        if (it == types.end()) {
            types.emplace_back(type, dynamic_cast<Canvas*>(b.get()) != nullptr);
            it = types.end() - 1;
        }
        // The static cast is valid because the cached answer belongs to this exact dynamic type.
        if (it->second) return static_cast<Canvas*>(b.get());
    }
    return nullptr;
}

void collectCanvases(Node* n, std::vector<Canvas*>& out) {
    if (!n->activeInHierarchy()) return;
    // A disabled canvas does not end the search, so canvases nested in it are collected on their
    // own.
    if (Canvas* c = canvasOf(*n); c && c->isActiveAndEnabled()) {
        out.push_back(c);
        return;  // nested canvases draw with their parent
    }
    for (const auto& child : n->children()) collectCanvases(child.get(), out);
}

void sortedCanvases(Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    collectCanvases(scene.root(), out);
    // Stable, so equal orders keep their tree order: canvases with orders 0, 5, 0 are drawn first,
    // third, second.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

void setClip(RenderContext& ctx, const Clip& clip) {
    if (!clip.on) {
        SDL_RenderSetClipRect(ctx.sdl, nullptr);
        return;
    }
    // SDL counts y downwards: with height 720, a clip from y 100 to 300 starts at 420 and is 200
    // high. The max turns the inverted bounds of disjoint masks into a zero size.
    const SDL_Rect r{static_cast<int>(clip.min.x), static_cast<int>(ctx.height - clip.max.y),
                     std::max(0, static_cast<int>(clip.max.x - clip.min.x)),
                     std::max(0, static_cast<int>(clip.max.y - clip.min.y))};
    SDL_RenderSetClipRect(ctx.sdl, &r);
}

void drawNode(RenderContext& ctx, Node* n, float alpha, const Clip& clip) {
    if (!n->activeInHierarchy()) return;
    if (const CanvasGroup* g = n->getBehaviour<CanvasGroup>(); g && g->isActiveAndEnabled())
        alpha *= g->alpha;
    const VisualState vs = visualStateOf(*n);
    alpha *= vs.alpha;
    // Children inherit the multiplied alpha, so a faded-out node skips its whole subtree.
    if (alpha <= 0.002f) return;
    for (const auto& b : n->behaviours()) {
        if (auto* g = dynamic_cast<Graphic*>(b.get());
            g && g->isActiveAndEnabled() && g->visible()) {
            // The tint holds for this one draw; if it were not put back, it would multiply up
            // frame after frame.
            const glm::vec4 savedTint = g->tint;
            if (vs.tint != 1) g->tint *= glm::vec4(vs.tint, vs.tint, vs.tint, 1);
            g->drawUI(ctx, alpha);
            g->tint = savedTint;
        }
    }
    if (n->childCount() == 0) return;
    const RectMask2D* mask = n->getBehaviour<RectMask2D>();
    if (mask && mask->isActiveAndEnabled()) {
        // The mask clips the children but not the node's own graphics, which are already drawn.
        // The outer clip is set again afterwards, or later siblings would be cut by this mask.
        const Clip inner = clipOf(*n, clip);
        setClip(ctx, inner);
        for (const auto& c : n->children()) drawNode(ctx, c.get(), alpha, inner);
        setClip(ctx, clip);
    } else {
        for (const auto& c : n->children()) drawNode(ctx, c.get(), alpha, clip);
    }
}

void collectNode(Node* n, const Clip& clip, std::vector<RaycastTarget>& out) {
    if (!n->activeInHierarchy()) return;
    // Leaving here drops the whole subtree from the hit list, not just this node's graphics.
    if (const CanvasGroup* g = n->getBehaviour<CanvasGroup>();
        g && g->isActiveAndEnabled() && (!g->blocksRaycasts || g->alpha <= 0)) {
        return;
    }
    for (const auto& b : n->behaviours()) {
        if (auto* g = dynamic_cast<Graphic*>(b.get());
            g && g->raycastTarget && g->isActiveAndEnabled() && g->rectTransform()) {
            // The clip travels with the target because the hit test comes after the walk. It is
            // the outer clip, since a node's own mask does not cut its own graphics.
            out.push_back({Ref<Graphic>(g), clip.on, clip.min, clip.max});
        }
    }
    const RectMask2D* mask = n->getBehaviour<RectMask2D>();
    const Clip inner = (mask && mask->isActiveAndEnabled()) ? clipOf(*n, clip) : clip;
    for (const auto& c : n->children()) collectNode(c.get(), inner, out);
}

}  // namespace

void drawCanvases(RenderContext& ctx, Scene& scene) {
    // Kept between calls to reuse its memory; the pointers are collected afresh each time and mean
    // nothing between calls.
    static thread_local std::vector<Canvas*> canvases;
    sortedCanvases(scene, canvases);
    for (Canvas* c : canvases) {
        c->refresh();
        drawNode(ctx, c->node(), 1, Clip{});
    }
    SDL_RenderSetClipRect(ctx.sdl, nullptr);
}

void collectRaycastTargets(Scene& scene, std::vector<RaycastTarget>& out) {
    out.clear();
    static thread_local std::vector<Canvas*> canvases;
    sortedCanvases(scene, canvases);
    for (Canvas* c : canvases) {
        c->refresh();
        collectNode(c->node(), Clip{}, out);
    }
}

}  // namespace platform
