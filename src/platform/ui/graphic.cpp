/*
 * Draws canvas images by turning a rectangle's world corners into pixel corners and choosing one
 * of several shapes. An image with the "_Amount" effect becomes a cover with a round hole;
 * otherwise the fill settings crop it or cut a pie, borders split it into nine pieces, and what
 * remains is a single quad. The shapes built here queue vertices and indices in the shared render
 * context and flush them before returning. Corners run bottom-left, top-left, top-right,
 * bottom-right throughout, and texture v grows downwards.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/glm.hpp>

#include "platform/node.h"
#include "platform/render/render_context.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265f;

// The full-screen cover of the scene transition: everything outside a circle. "_Amount" is
// the circle's size (1 and above: covered, lower: wider), "_Point" its centre as an offset
// from the screen centre in screen fractions, "_Tiling".x the height-to-width ratio.
void drawCircleCover(RenderContext& ctx, const Image& image, const std::array<SDL_FPoint, 4>& c,
                     glm::vec4 colour) {
    const float amount = image.effectFloat("_Amount", 1);
    const glm::vec4 point = image.effectVector("_Point", glm::vec4(0));
    glm::vec4 tiling = image.effectVector("_Tiling", glm::vec4(0));
    const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // Measured in the image's own size: a full-screen image measures the screen.
    const float w = std::max(1.0f, maxX - minX), h = std::max(1.0f, maxY - minY);
    // Without a usable ratio, the image's own one makes the hole a true circle.
    if (tiling.x <= 0) tiling.x = h / w;
    // The hole shrinks as the amount grows: at height 1080, amount 0.5 gives a radius of 270
    // pixels and amount 1 gives none.
    const float radius = std::max(0.0f, (1 - amount) * 0.5f) * h;
    // Fractions with y up, converted to SDL rows.
    const SDL_FPoint centre{minX + (0.5f - point.x) * w, maxY - (0.5f - point.y) * h};
    const SDL_Color col = toSdlColor(colour);
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(ctx.sdl, &oldClip);
    // The stored rectangle alone can't tell "no clip" from an empty one, so the flag decides what
    // is restored.
    const bool hadClip = SDL_RenderIsClipEnabled(ctx.sdl) == SDL_TRUE;
    const SDL_Rect clip{static_cast<int>(minX), static_cast<int>(minY),
                        static_cast<int>(std::ceil(maxX - minX)),
                        static_cast<int>(std::ceil(maxY - minY))};
    SDL_RenderSetClipRect(ctx.sdl, &clip);
    if (radius <= 0.5f) {
        ctx.pushQuad(c, {0, 0, 1, 1}, col);
    } else {
        // Far enough out to pass the image's corners; the clip set above trims the excess.
        const float outer = radius + 4 * std::max(w, h);
        // The x distance is measured in screen heights through the tiling ratio.
        const float xStretch = (1.0f / tiling.x) * (h / w);
        constexpr int kSegments = 96;
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kSegments;
            const float ca = std::cos(a) * xStretch, sa = std::sin(a);
            const int base = static_cast<int>(ctx.vertices.size());
            ctx.vertices.push_back({{centre.x + ca * radius, centre.y + sa * radius}, col, {0, 0}});
            ctx.vertices.push_back({{centre.x + ca * outer, centre.y + sa * outer}, col, {0, 0}});
            if (i > 0) {
                // Each step adds an inner and an outer vertex, so base - 2 and base - 1 are the
                // previous pair. Two triangles join the pairs into one piece of the ring.
                for (int k : {-2, -1, 0, -1, 1, 0}) ctx.indices.push_back(base + k);
            }
        }
    }
    // Must come before the clip is restored, or the ring would be drawn outside the image.
    ctx.flush(nullptr);
    SDL_RenderSetClipRect(ctx.sdl, hadClip ? &oldClip : nullptr);
}

}  // namespace

RectTransform* Graphic::rectTransform() const {
    return node() ? node()->getBehaviour<RectTransform>() : nullptr;
}

void Image::drawUI(RenderContext& ctx, float alpha) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const std::array<glm::vec3, 4> w = rt->worldCorners();
    std::array<SDL_FPoint, 4> px{ctx.uiToPixel(w[0]), ctx.uiToPixel(w[1]), ctx.uiToPixel(w[2]),
                                 ctx.uiToPixel(w[3])};
    Look look = lookOf(*this, color * tint * glm::vec4(1, 1, 1, alpha));
    // The cover takes only the colour and corners; sprite, type and fill amount play no part.
    if (hasEffect("_Amount")) {
        drawCircleCover(ctx, *this, px, look.color);
        return;
    }
    SDL_Texture* texture = sprite ? ctx.textures->get(*sprite) : nullptr;
    glm::vec4 uv{0, 0, 1, 1};
    if (type == ImageType::Filled && fillAmount_ < 1) {
        if (fillAmount_ <= 0) return;
        const float f = fillAmount_;
        auto lerp = [](SDL_FPoint a, SDL_FPoint b, float t) {
            return SDL_FPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        };
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 0) {
                // Geometry and texture are cropped together, so the picture is not squeezed: at
                // 0.25 a 200 pixel wide image keeps its left 50 pixels and u from 0 to 0.25.
                px = {px[0], px[1], lerp(px[1], px[2], f), lerp(px[0], px[3], f)};
                uv.z = f;
            } else {
                px = {lerp(px[3], px[0], f), lerp(px[2], px[1], f), px[2], px[3]};
                uv.x = 1 - f;
            }
        } else if (fillMethod == FillMethod::Vertical) {
            if (fillOrigin == 0) {
                px = {px[0], lerp(px[0], px[1], f), lerp(px[3], px[2], f), px[3]};
                // The bottom of the texture is at v = 1, so a quarter filled from below shows v
                // from 0.75 to 1.
                uv.y = 1 - f;
            } else {
                px = {lerp(px[1], px[0], f), px[1], px[2], lerp(px[2], px[3], f)};
                uv.w = f;
            }
        } else {
            // A pie from the top, clockwise (or not), reaching the rect's edge.
            const SDL_Color col = toSdlColor(look.color);
            auto pointAt = [&](float s, float t) {
                return lerp(lerp(px[0], px[3], s), lerp(px[1], px[2], s), t);
            };
            constexpr int kSegments = 48;
            // Steps follow the filled share: 0.3 of 48 is 14.4, rounded up to 15.
            const int n = std::max(1, static_cast<int>(std::ceil(kSegments * f)));
            const int centre = static_cast<int>(ctx.vertices.size());
            ctx.vertices.push_back({pointAt(0.5f, 0.5f), col, {0.5f, 0.5f}});
            for (int i = 0; i <= n; ++i) {
                const float a = 2 * kPi * f * static_cast<float>(i) / n * (fillClockwise ? 1 : -1);
                const glm::vec2 d{std::sin(a), std::cos(a)};
                // Stretches the direction until it meets the edge of the unit square. At 45
                // degrees both parts are about 0.707, so k is 0.707 and s and t reach 1, the top
                // right corner.
                const float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
                const float s = 0.5f + d.x * k, t = 0.5f + d.y * k;
                ctx.vertices.push_back({pointAt(s, t), col, {s, 1 - t}});
                if (i > 0) {
                    ctx.indices.push_back(centre);
                    // Step i's rim vertex sits at centre + i + 1, so centre + i is the step before
                    // it.
                    ctx.indices.push_back(centre + i);
                    ctx.indices.push_back(centre + i + 1);
                }
            }
            ctx.flush(texture);
            return;
        }
    }
    if (type == ImageType::Sliced && sprite && sprite->border != glm::vec4(0)) {
        // Nine pieces: corners keep their size, edges stretch one way, the middle both.
        const Rect r = rt->rect();
        // Dividing means a larger multiplier gives thinner borders: 12 sprite pixels at 2 become 6
        // canvas units. The order is left, bottom, right, top.
        const glm::vec4 b = sprite->border / pixelsPerUnitMultiplier;
        const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
        const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
        const float us[4] = {0, sprite->border.x / sprite->width,
                             1 - sprite->border.z / sprite->width, 1};
        // Texture cuts use the undivided border, listed from the bottom row up to match ys.
        const float vs[4] = {1, 1 - sprite->border.y / sprite->height,
                             sprite->border.w / sprite->height, 0};
        const Node* n = node();
        const SDL_Color col = toSdlColor(look.color);
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                // Each point goes through the node's transform, so rotated or scaled images keep
                // their pieces joined.
                const std::array<SDL_FPoint, 4> q{
                    ctx.uiToPixel(n->transformPoint({xs[i], ys[j], 0})),
                    ctx.uiToPixel(n->transformPoint({xs[i], ys[j + 1], 0})),
                    ctx.uiToPixel(n->transformPoint({xs[i + 1], ys[j + 1], 0})),
                    ctx.uiToPixel(n->transformPoint({xs[i + 1], ys[j], 0}))};
                ctx.pushQuad(q, {us[i], vs[j + 1], us[i + 1], vs[j]}, col);
            }
        }
        ctx.flush(texture);
        return;
    }
    // A cropped fill has changed uv and goes to drawQuad below, as does an image without a sprite.
    if (sprite && uv == glm::vec4(0, 0, 1, 1)) {
        ctx.drawSprite(*sprite, px, uv, look);
        return;
    }
    ctx.drawQuad(texture, px, uv, look);
}

}  // namespace platform
