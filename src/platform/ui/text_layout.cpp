#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/ui/font.h"

namespace platform::ui {
namespace {

// One pass at a given base size; returns whether the text fits the rect.
bool layoutAt(const std::vector<StyledChar>& chars, const TextSettings& s, float baseSize,
              float sourceBase, TextLayout& out) {
    Fonts& fonts = Fonts::instance();
    out.glyphs.clear();
    out.lines.clear();
    out.fontSize = baseSize;
    const float scale = s.scale > 0 ? s.scale : 1;
    const float maxWidth = s.rectSize.x;

    // Pass 1: x positions with breaks.
    float x = 0;
    int line = 0;
    int lastSpace = -1;  // glyph index of the last space on the line
    std::vector<int> lineStarts{0};
    for (const StyledChar& c : chars) {
        const float size = c.size == sourceBase ? baseSize : c.size;
        const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
        GlyphQuad g;
        g.code = c.code;
        g.source = c.source;
        g.pixelSize = px;
        g.color = c.color;
        g.hasColor = c.hasColor;
        if (c.code == U'\n') {
            g.min = g.max = {x, 0};
            g.line = line;
            out.glyphs.push_back(g);
            ++line;
            x = 0;
            lastSpace = -1;
            lineStarts.push_back(static_cast<int>(out.glyphs.size()));
            continue;
        }
        const float adv = c.code == U'\r' ? 0 : fonts.advance(c.code, px) / scale;
        if (s.wrap && x + adv > maxWidth + 0.01f && x > 0 && c.code != U' ') {
            int breakAt = static_cast<int>(out.glyphs.size());
            if (lastSpace >= lineStarts.back()) breakAt = lastSpace + 1;
            // Move the glyphs after the break to a new line.
            ++line;
            lineStarts.push_back(breakAt);
            const float shift = breakAt < static_cast<int>(out.glyphs.size())
                                    ? out.glyphs[static_cast<std::size_t>(breakAt)].min.x
                                    : x;
            for (std::size_t k = static_cast<std::size_t>(breakAt); k < out.glyphs.size(); ++k) {
                out.glyphs[k].min.x -= shift;
                out.glyphs[k].max.x -= shift;
                out.glyphs[k].line = line;
            }
            x -= shift;
            lastSpace = -1;
        }
        g.min = {x, 0};
        g.max = {x + adv, 0};
        g.line = line;
        if (c.code == U' ') lastSpace = static_cast<int>(out.glyphs.size());
        out.glyphs.push_back(g);
        x += adv;
    }

    // Pass 2: line heights and widths.
    const int lineCount = line + 1;
    out.lines.assign(static_cast<std::size_t>(lineCount), TextLine{});
    const int basePx = std::max(1, static_cast<int>(std::lround(baseSize * scale)));
    for (int l = 0; l < lineCount; ++l) {
        TextLine& tl = out.lines[static_cast<std::size_t>(l)];
        tl.first = lineStarts[static_cast<std::size_t>(l)];
        const int end = l + 1 < lineCount ? lineStarts[static_cast<std::size_t>(l + 1)]
                                          : static_cast<int>(out.glyphs.size());
        tl.count = end - tl.first;
        int skip = fonts.lineSkip(basePx), asc = fonts.ascent(basePx);
        float width = 0;
        for (int k = tl.first; k < end; ++k) {
            const GlyphQuad& g = out.glyphs[static_cast<std::size_t>(k)];
            skip = std::max(skip, fonts.lineSkip(g.pixelSize));
            asc = std::max(asc, fonts.ascent(g.pixelSize));
            // Trailing spaces do not count for alignment.
            if (g.code != U' ' && g.code != U'\n') width = std::max(width, g.max.x);
        }
        tl.width = width;
        tl.height = skip * s.lineSpacing / scale;
        tl.baseline = asc / scale;
    }
    float y = 0;
    for (TextLine& tl : out.lines) {
        tl.top = y;
        tl.baseline += y;
        y += tl.height;
    }
    float contentWidth = 0;
    for (const TextLine& tl : out.lines) contentWidth = std::max(contentWidth, tl.width);
    out.contentSize = {contentWidth, y};

    // Pass 3: alignment, vertical extents, truncation.
    const int a = static_cast<int>(s.alignment);
    const float hx = (a % 3) * 0.5f, vy = (a / 3) * 0.5f;
    const float dy = (s.rectSize.y - y) * vy;
    for (TextLine& tl : out.lines) {
        const float dx = (s.rectSize.x - tl.width) * hx;
        tl.top += dy;
        tl.baseline += dy;
        for (int k = tl.first; k < tl.first + tl.count; ++k) {
            GlyphQuad& g = out.glyphs[static_cast<std::size_t>(k)];
            g.min.x += dx;
            g.max.x += dx;
            const float asc = fonts.ascent(g.pixelSize) / scale;
            const float lineSkip = fonts.lineSkip(g.pixelSize) / scale;
            g.min.y = tl.baseline - asc;
            g.max.y = g.min.y + lineSkip;
        }
    }
    const bool fitsHeight = y <= s.rectSize.y + 0.01f;
    const bool fitsWidth = s.wrap || contentWidth <= s.rectSize.x + 0.01f;
    if (s.truncate) {
        std::size_t keepLines = 0;
        while (keepLines < out.lines.size() &&
               out.lines[keepLines].top + out.lines[keepLines].height <= s.rectSize.y + 0.01f) {
            ++keepLines;
        }
        if (keepLines < out.lines.size()) {
            const int keepGlyphs =
                keepLines == 0 ? 0
                               : out.lines[keepLines - 1].first + out.lines[keepLines - 1].count;
            out.glyphs.resize(static_cast<std::size_t>(keepGlyphs));
            out.lines.resize(keepLines);
        }
    }
    return fitsHeight && fitsWidth;
}

}  // namespace

void layoutText(std::string_view text, const TextSettings& s, TextLayout& out) {
    // Reused between calls: laying out allocates nothing once warmed up.
    static thread_local std::vector<StyledChar> chars;
    parseMarkup(text, s.fontSize, s.richText, chars);
    if (!s.bestFit) {
        layoutAt(chars, s, s.fontSize, s.fontSize, out);
        return;
    }
    // The largest size between min and max at which the text fits.
    int lo = std::max(1, s.minSize), hi = std::max(lo, s.maxSize);
    int best = lo;
    TextSettings probe = s;
    probe.truncate = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (layoutAt(chars, probe, static_cast<float>(mid), s.fontSize, out)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    layoutAt(chars, s, static_cast<float>(best), s.fontSize, out);
}

glm::vec2 preferredTextSize(std::string_view text, TextSettings settings) {
    settings.bestFit = false;
    settings.truncate = false;
    TextLayout layout;
    layoutText(text, settings, layout);
    return layout.contentSize;
}

}  // namespace platform::ui
