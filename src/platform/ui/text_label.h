#pragma once
// A text element: the string shown (with colour and size markup), its colour, font size,
// alignment, wrapping and best fit. The layout is computed on demand and kept until something
// it depends on changes; drawing keeps the rendered text the same way.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace platform {

using ui::TextAnchor;

class TextLabel : public Cloneable<TextLabel, Graphic> {
  public:
    std::string_view typeName() const override { return "TextLabel"; }
    const std::string& text() const { return text_; }
    void setText(std::string text) {
        if (text == text_) return;
        text_ = std::move(text);
        ++version_;
    }
    /// Changes whenever the text does, so drawing can cache the rendered text.
    std::uint32_t version() const { return version_; }

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1;
    bool supportRichText = true;
    /// Wrap at the rect's width (else run past it).
    bool wrap = true;
    /// Drop lines that do not fit the rect's height (else run past it).
    bool truncate = false;

    /// The layout in label units at the label's current pixel scale.
    const ui::TextLayout& layout() const;
    /// The same for another text with this label's settings (not cached).
    void layoutOf(std::string_view text, ui::TextLayout& out) const;
    /// The font size after best fit.
    float appliedFontSize() const { return layout().fontSize; }
    float preferredHeight() const;
    float preferredWidth() const;
    /// Pixels per label unit: the label's world scale (canvas scale included).
    float pixelScale() const;
    ui::TextSettings settings() const;
    /// Changes whenever anything that changes the drawn text does.
    std::uint64_t signature() const;

    void drawUI(RenderContext& context, float alpha) override;

  private:
    std::string text_;
    std::uint32_t version_ = 0;
    mutable ui::TextLayout layout_;
    mutable std::uint64_t layoutSignature_ = 0;
};

}  // namespace platform
