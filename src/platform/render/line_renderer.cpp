/*
 * Turns a list of points into a ribbon of triangles with varying width and colour. Drawing first
 * measures the distance along the line, then emits a pair of vertices across it at each point and
 * at extra cuts in long segments, and flushes the lot at the end. The fraction of the total
 * distance picks width and colour, through keys when there are some and otherwise between the
 * start and end values.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/node.h"
#include "platform/render/render_context.h"
#include "platform/render/visual_state.h"

namespace platform {

// Keys must be in ascending x, since the first key at or past t closes the segment; outside the
// keys the end values hold. Keys (0, 1) and (0.5, 3) give 2 at t = 0.25.
float Curve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].x) {
            const float span = keys[i].x - keys[i - 1].x;
            const float f = span > 0 ? (t - keys[i - 1].x) / span : 1;
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * f;
        }
    }
    return keys.back().y;
}

// Same search as Curve::Evaluate, so the keys need ascending times; alpha is interpolated along
// with the colour.
glm::vec4 Gradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1);
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return keys[i - 1].color + (keys[i].color - keys[i - 1].color) * f;
        }
    }
    return keys.back().color;
}

// Existing points stay, added ones start at the origin, and a negative count empties the line.
void LineRenderer::setPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(0, count)), glm::vec3(0));
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index >= 0 && index < positionCount())
        positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0);
    return positions_[static_cast<std::size_t>(index)];
}

float LineRenderer::widthAt(float t) const {
    if (!widthCurve.keys.empty()) return widthMultiplier * widthCurve.Evaluate(t);
    return startWidth + (endWidth - startWidth) * t;
}

glm::vec4 LineRenderer::colorAt(float t) const {
    if (!colorGradient.keys.empty()) return colorGradient.Evaluate(t);
    return startColor + (endColor - startColor) * t;
}

void LineRenderer::draw(RenderContext& ctx) {
    const std::size_t n = positions_.size();
    if (n < 2) return;
    const VisualState vs = visualStateOf(*node());
    if (vs.alpha <= 0) return;
    lengths_.resize(n);
    lengths_[0] = 0;
    for (std::size_t i = 1; i < n; ++i) {
        // Distances use x and y of the stored points, before any node transform.
        lengths_[i] = lengths_[i - 1] + glm::length(glm::vec2(positions_[i] - positions_[i - 1]));
    }
    // When all points coincide in x and y, dividing by 1 keeps t at 0 instead of NaN.
    const float total = lengths_[n - 1] > 0 ? lengths_[n - 1] : 1;
    const float glitch = effectFloat("_GlitchSpeed", 0);
    const Look look = lookOf(*this, glm::vec4(glm::vec3(vs.tint), vs.alpha));
    auto world = [&](std::size_t i) {
        return useWorldSpace ? positions_[i] : node()->transformPoint(positions_[i]);
    };
    // Long segments are cut into short pieces: the software renderer fills a triangle over
    // its whole bounding box, so thin diagonal triangles should stay small on screen.
    constexpr float kPiecePixels = 24;
    int pointIndex = 0;
    auto emit = [&](glm::vec3 p, glm::vec2 dir, float t, float along) {
        const glm::vec2 normal{-dir.y, dir.x};
        const float half = widthAt(t) * 0.5f;
        glm::vec4 c = colorAt(t) * look.color;
        if (glitch != 0) {
            // Bright pulses run along the wire, faster with a higher speed.
            const float phase = along * 2.0f - static_cast<float>(ctx.realTime) * glitch;
            // The sixth power narrows the wave to short flashes: the midpoint 0.5 drops to about
            // 0.016 while the peak stays 1.
            const float pulse = std::pow(0.5f + 0.5f * std::sin(phase), 6.0f);
            c = {glm::min(glm::vec3(c) + glm::vec3(0.9f, 0.9f, 0.5f) * pulse, glm::vec3(1)), c.a};
        }
        const SDL_Color sc = toSdlColor(c);
        const SDL_FPoint a = ctx.worldToPixel(p + glm::vec3(normal * half, 0));
        const SDL_FPoint b = ctx.worldToPixel(p - glm::vec3(normal * half, 0));
        const int base = static_cast<int>(ctx.vertices.size());
        ctx.vertices.push_back({a, sc, {0, 0}});
        ctx.vertices.push_back({b, sc, {0, 0}});
        // The first pair has nothing before it to join; each later one forms two triangles with
        // the previous pair, at base - 2 and base - 1.
        if (pointIndex++ > 0) {
            for (int k : {-2, -1, 0, -1, 1, 0}) ctx.indices.push_back(base + k);
        }
    };
    // Taking both neighbours makes the ribbon's cross-section at a corner lie between those of its
    // two segments. Coincident neighbours fall back to the x axis, as a zero vector cannot be
    // normalised.
    auto directionAt = [&](std::size_t i) {
        const glm::vec3 prev = world(i == 0 ? 0 : i - 1);
        const glm::vec3 next = world(i + 1 < n ? i + 1 : n - 1);
        glm::vec2 dir = glm::vec2(next - prev);
        if (glm::length(dir) < 1e-6f) dir = {1, 0};
        return glm::normalize(dir);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 p = world(i);
        emit(p, directionAt(i), lengths_[i] / total, lengths_[i]);
        if (i + 1 == n) break;
        const glm::vec3 q = world(i + 1);
        const float pixels = glm::length(glm::vec2(q - p)) * ctx.pixelsPerUnit;
        // A segment of 100 pixels gives 4 pieces, so cuts at 0.25, 0.5 and 0.75; below 48 pixels
        // it stays whole.
        const int pieces = std::min(64, static_cast<int>(pixels / kPiecePixels));
        if (pieces < 2) continue;
        const glm::vec2 dir = glm::normalize(glm::vec2(q - p));
        for (int k = 1; k < pieces; ++k) {
            const float f = static_cast<float>(k) / pieces;
            const float along = lengths_[i] + (lengths_[i + 1] - lengths_[i]) * f;
            emit(p + (q - p) * f, dir, along / total, along);
        }
    }
    // Opaque lines skip blending, which the software renderer does per pixel.
    bool opaque = true;
    // One translucent vertex keeps blending on for the whole flush. The mode belongs to the SDL
    // renderer and outlasts this call, hence the reset afterwards.
    for (const SDL_Vertex& v : ctx.vertices) opaque = opaque && v.color.a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_NONE);
    ctx.flush(nullptr);
    if (opaque) SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_BLEND);
}

}  // namespace platform
