#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/ui/font.h"

namespace platform::ui {
namespace {

constexpr char32_t kSoftHyphen = 0x00AD;

// Where a line may end after this glyph: a space, an authored hyphenation point or a hyphen.
bool breaksAfter(char32_t code) {
    return code == U' ' || code == kSoftHyphen || code == U'-';
}

struct PassResult {
    bool fits = false;
    /// A word longer than the line had to be cut between two letters.
    bool brokeWord = false;
};

// One pass at a given base size.
PassResult layoutAt(const std::vector<StyledChar>& chars, const TextSettings& s, float baseSize,
                    float sourceBase, TextLayout& out) {
    PassResult result;
    Fonts& fonts = Fonts::instance();
    out.glyphs.clear();
    out.lines.clear();
    out.fontSize = baseSize;
    const float scale = s.scale > 0 ? s.scale : 1;
    const float maxWidth = s.rectSize.x;

    // Pass 1: x positions with breaks.
    float x = 0;
    int line = 0;
    int lastBreak = -1;  // glyph index of the last break point on the line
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
            lastBreak = -1;
            lineStarts.push_back(static_cast<int>(out.glyphs.size()));
            continue;
        }
        // A hyphenation point takes no room unless the line ends there.
        const float adv =
            c.code == U'\r' || c.code == kSoftHyphen ? 0 : fonts.advance(c.code, px) / scale;
        if (s.wrap && x + adv > maxWidth + 0.01f && x > 0 && c.code != U' ') {
            int breakAt = static_cast<int>(out.glyphs.size());
            if (lastBreak >= lineStarts.back()) {
                breakAt = lastBreak + 1;
                GlyphQuad& point = out.glyphs[static_cast<std::size_t>(lastBreak)];
                if (point.code == kSoftHyphen) {
                    // The line ends at the point: it shows as a hyphen there.
                    point.code = U'-';
                    point.max.x = point.min.x + fonts.advance(U'-', point.pixelSize) / scale;
                }
            } else if (out.glyphs.back().code != U' ') {
                result.brokeWord = true;
            }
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
            lastBreak = -1;
        }
        g.min = {x, 0};
        g.max = {x + adv, 0};
        g.line = line;
        if (breaksAfter(c.code)) lastBreak = static_cast<int>(out.glyphs.size());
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
    result.fits = fitsHeight && fitsWidth && !result.brokeWord;
    return result;
}

// The largest size in [lo, hi] whose pass passes `ok`, laid out into `out`; lo when none does.
template <class Ok>
float largestSize(int lo, int hi, const std::vector<StyledChar>& chars, const TextSettings& probe,
                  float sourceBase, TextLayout& out, Ok ok) {
    int best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (ok(layoutAt(chars, probe, static_cast<float>(mid), sourceBase, out))) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(best);
}

}  // namespace

void layoutText(std::string_view text, const TextSettings& s, TextLayout& out) {
    // Reused between calls: laying out allocates nothing once warmed up.
    static thread_local std::vector<StyledChar> chars;
    parseMarkup(text, s.fontSize, s.richText, chars);
    TextSettings probe = s;
    probe.truncate = false;
    if (!s.bestFit) {
        if (!layoutAt(chars, s, s.fontSize, s.fontSize, out).brokeWord) return;
        // A word wider than the label: the text shrinks until every word fits a line.
        const int hi = std::max(1, static_cast<int>(std::floor(s.fontSize)) - 1);
        const float size = largestSize(1, hi, chars, probe, s.fontSize, out,
                                       [](const PassResult& r) { return !r.brokeWord; });
        layoutAt(chars, s, size, s.fontSize, out);
        return;
    }
    // The largest size between min and max at which the text fits; below min only when a
    // word would otherwise be cut.
    const int lo = std::max(1, s.minSize), hi = std::max(lo, s.maxSize);
    float size = largestSize(lo, hi, chars, probe, s.fontSize, out,
                             [](const PassResult& r) { return r.fits; });
    if (layoutAt(chars, probe, size, s.fontSize, out).brokeWord && lo > 1) {
        size = largestSize(1, lo - 1, chars, probe, s.fontSize, out,
                           [](const PassResult& r) { return !r.brokeWord; });
    }
    layoutAt(chars, s, size, s.fontSize, out);
}

glm::vec2 preferredTextSize(std::string_view text, TextSettings settings) {
    settings.bestFit = false;
    settings.truncate = false;
    TextLayout layout;
    layoutText(text, settings, layout);
    return layout.contentSize;
}

}  // namespace platform::ui
