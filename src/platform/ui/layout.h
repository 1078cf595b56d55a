#pragma once
// A vertical layout: places its children top to bottom with padding and spacing, optionally
// stretching their widths, sizing text children to their text and fitting its own height to
// the content. A child with a LayoutElement that ignores the layout stays where it is.

#include <glm/vec4.hpp>

#include "platform/behaviour.h"

namespace platform {

class LayoutElement : public Cloneable<LayoutElement> {
  public:
    std::string_view typeName() const override { return "LayoutElement"; }
    bool ignoreLayout = false;
    float preferredHeight = -1;  // -1: the child's own height (or its text's)
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup> {
  public:
    std::string_view typeName() const override { return "VerticalLayoutGroup"; }
    /// left, right, top, bottom
    glm::vec4 padding{0, 0, 0, 0};
    float spacing = 0;
    /// Children take the layout's inner width.
    bool childControlWidth = true;
    /// Text children take their text's preferred height.
    bool childControlHeight = true;
    /// The layout's own height becomes the content's.
    bool fitContentHeight = false;
    /// 0 = left, 0.5 = centre, 1 = right for children narrower than the layout.
    float childAlignment = 0;

    /// Places the children now (also done after every frame's updates).
    void SetLayoutVertical();
    float contentHeight() const { return contentHeight_; }
    void lateUpdate() override { SetLayoutVertical(); }
    void onEnable() override { SetLayoutVertical(); }

  private:
    float contentHeight_ = 0;
};

}  // namespace platform
