#pragma once
// A text element: the string shown (with colour and size markup) and its colour.

#include <glm/vec4.hpp>
#include <string>

#include "platform/behaviour.h"

namespace platform {

class TextLabel : public Cloneable<TextLabel> {
  public:
    std::string_view typeName() const override { return "TextLabel"; }
    const std::string& text() const { return text_; }
    void setText(std::string text) {
        text_ = std::move(text);
        ++version_;
    }
    /// Changes whenever the text does, so drawing can cache the rendered text.
    std::uint32_t version() const { return version_; }
    glm::vec4 color{1, 1, 1, 1};

  private:
    std::string text_;
    std::uint32_t version_ = 0;
};

}  // namespace platform
