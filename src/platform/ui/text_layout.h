#pragma once
// Lays out a label's text: markup, word wrap inside the rect (at spaces, hyphens and soft
// hyphens; a word wider than the rect shrinks the text instead of being cut), alignment, best
// fit between a minimum and a maximum size, and one glyph quad per visible character.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "platform/ui/text_markup.h"

namespace platform::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    float fontSize = 14;
    /// The rect in label units.
    glm::vec2 rectSize{160, 30};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // horizontal: wrap at the rect's width, else run past it
    bool truncate = false;  // vertical: drop lines below the rect, else run past it
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float lineSpacing = 1;
    bool richText = true;
    /// Pixels per label unit (the canvas scale): fonts are rasterised at size x scale.
    float scale = 1;
};

struct GlyphQuad {
    /// Quad corners in label units from the rect's left-up corner, y growing downwards.
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};
    char32_t code = 0;
    int source = 0;  // character index in the source text
    int line = 0;
    int pixelSize = 14;
    glm::vec4 color{1, 1, 1, 1};
    bool hasColor = false;
};

struct TextLine {
    float top = 0;  // label units from the rect's top
    float height = 0;
    float baseline = 0;  // from the rect's top
    float width = 0;
    int first = 0;  // glyph range
    int count = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    std::vector<TextLine> lines;
    glm::vec2 contentSize{0, 0};
    float fontSize = 14;  // after best fit
};

void layoutText(std::string_view text, const TextSettings& settings, TextLayout& out);

/// Height and width the text needs at its font size (no best fit), for layouts.
glm::vec2 preferredTextSize(std::string_view text, TextSettings settings);

}  // namespace platform::ui
