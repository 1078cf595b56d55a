/*
 * Places a sprite in the world from its pivot, size and node, applies the animated look, and hands
 * pixel corners, texture coordinates and colours to the render context.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/node.h"
#include "platform/render/render_context.h"
#include "platform/render/visual_state.h"

namespace platform {

std::array<glm::vec3, 4> SpriteRenderer::worldCorners() const {
    // Needs a sprite, which draw checks first. An override size counts only if both sides are
    // positive.
    const glm::vec2 s = (size.x > 0 && size.y > 0) ? size : sprite->worldSize();
    const glm::vec2 lo = -sprite->pivot * s;
    const glm::vec2 hi = lo + s;
    const Node* n = node();
    return {n->transformPoint({lo.x, lo.y, 0}), n->transformPoint({lo.x, hi.y, 0}),
            n->transformPoint({hi.x, hi.y, 0}), n->transformPoint({hi.x, lo.y, 0})};
}

void SpriteRenderer::draw(RenderContext& ctx) {
    if (!sprite) return;
    const VisualState vs = visualStateOf(*node());
    if (vs.alpha <= 0) return;
    std::array<glm::vec3, 4> w = worldCorners();
    if (vs.scale != 1.0f) {
        // Animated scaling grows from the middle of the quad, not from the pivot.
        const glm::vec3 centre = (w[0] + w[2]) * 0.5f;
        for (auto& p : w) p = centre + (p - centre) * vs.scale;
    }
    const std::array<SDL_FPoint, 4> px{ctx.worldToPixel(w[0]), ctx.worldToPixel(w[1]),
                                       ctx.worldToPixel(w[2]), ctx.worldToPixel(w[3])};
    glm::vec4 uv{0, 0, 1, 1};
    // Swapping texture coordinates mirrors the picture while the corners stay put.
    if (flipX) std::swap(uv.x, uv.z);
    if (flipY) std::swap(uv.y, uv.w);
    Look look = lookOf(*this, color * glm::vec4(glm::vec3(vs.tint), vs.alpha));
    look.highlight = std::min(1.0f, look.highlight + vs.flash);
    ctx.drawSprite(*sprite, px, uv, look);
}

}  // namespace platform
