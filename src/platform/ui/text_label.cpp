/*
 * Turns a label's text and settings into a layout and draws it as one textured quad. signature()
 * hashes what the layout depends on; layout() recomputes only when that hash changes, and
 * TextCache compares the same value to decide whether to render again. drawUI() then places the
 * cached texture within the label's rect.
 */
#include "platform/ui/text_label.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/node.h"
#include "platform/render/render_context.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_cache.h"

namespace platform {
namespace {

// The result depends on the order of the calls, so equal values held by different settings still
// tend to give different hashes.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t bitsOf(float f) {
    std::uint32_t u;
    static_assert(sizeof(u) == sizeof(f));
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

// The lower bound keeps later divisions by the scale away from zero, and the absolute value lets
// mirrored nodes work.
float TextLabel::pixelScale() const {
    const Node* n = node();
    const float s = n ? std::abs(n->lossyScale().x) : 1;
    return s > 0.01f ? s : 0.01f;
}

ui::TextSettings TextLabel::settings() const {
    ui::TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    const RectTransform* rt = rectTransform();
    s.rectSize = rt ? rt->size() : glm::vec2(160, 30);
    s.alignment = alignment;
    s.wrap = wrap;
    s.truncate = truncate;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.scale = pixelScale();
    return s;
}

// The text counts only through version_, so each text change has to raise it. A new setting that
// affects the layout must be mixed in here too, or stale text stays on screen. The label's color
// and tint are left out because drawUI() applies them to the quad.
std::uint64_t TextLabel::signature() const {
    const ui::TextSettings s = settings();
    std::uint64_t h = mix(objectGeneration(), version_);
    h = mix(h, bitsOf(s.fontSize));
    h = mix(h, bitsOf(s.rectSize.x));
    h = mix(h, bitsOf(s.rectSize.y));
    h = mix(h, static_cast<std::uint64_t>(s.alignment));
    h = mix(h, (s.wrap ? 1u : 0u) | (s.truncate ? 2u : 0u) | (s.bestFit ? 4u : 0u) |
                   (s.richText ? 8u : 0u));
    // Sizes 10 and 40 pack into 10 * 65536 + 40 = 655400.
    h = mix(h, static_cast<std::uint64_t>(s.minSize) << 16 | static_cast<std::uint64_t>(s.maxSize));
    h = mix(h, bitsOf(s.lineSpacing));
    h = mix(h, bitsOf(s.scale));
    return h | 1;  // never 0, the "no layout yet" mark
}

// The reference points at the label's own layout_, which a later call overwrites once the
// signature has changed.
const ui::TextLayout& TextLabel::layout() const {
    const std::uint64_t sig = signature();
    if (sig != layoutSignature_) {
        ui::layoutText(text_, settings(), layout_);
        layoutSignature_ = sig;
    }
    return layout_;
}

void TextLabel::layoutOf(std::string_view text, ui::TextLayout& out) const {
    ui::layoutText(text, settings(), out);
}

float TextLabel::preferredHeight() const {
    return ui::preferredTextSize(text_, settings()).y;
}
float TextLabel::preferredWidth() const {
    ui::TextSettings s = settings();
    // Without wrapping, lines end only at line breaks in the text, so the rect's current width
    // does not limit the result.
    s.wrap = false;
    return ui::preferredTextSize(text_, s).x;
}

void TextLabel::drawUI(RenderContext& ctx, float alpha) {
    if (text_.empty() || !ctx.texts) return;
    const glm::vec4 c = color * tint * glm::vec4(1, 1, 1, alpha);
    // Leaving before get() means an invisible label is neither rendered nor marked as used, so its
    // entry can expire.
    if (c.a <= 0.003f) return;
    const TextCache::Entry& e = ctx.texts->get(*this);
    if (!e.texture) return;
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{-80, -15, 160, 30};
    const float x0 = r.x + e.origin.x, x1 = x0 + e.size.x;
    // Layout y runs down from the rect's top, while the rect's y runs up. With a rect at y -15 and
    // 30 high, an origin of 4 and a height of 20, top is 11 and bottom is -9.
    const float top = r.y + r.height - e.origin.y, bottom = top - e.size.y;
    const Node* n = node();
    const std::array<SDL_FPoint, 4> px{ctx.uiToPixel(n->transformPoint({x0, bottom, 0})),
                                       ctx.uiToPixel(n->transformPoint({x0, top, 0})),
                                       ctx.uiToPixel(n->transformPoint({x1, top, 0})),
                                       ctx.uiToPixel(n->transformPoint({x1, bottom, 0}))};
    Look look;
    look.color = c;
    ctx.drawQuad(e.texture, px, {0, 0, 1, 1}, look);
}

}  // namespace platform
