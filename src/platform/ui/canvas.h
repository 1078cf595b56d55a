#pragma once
// A screen-overlay canvas scaled to a reference resolution: its rect covers the screen in
// reference units and its node maps them to pixels (y up). UI world coordinates are screen
// pixels. Also the canvas group (alpha and hit tests of a subtree) and the rect mask.

#include <glm/vec2.hpp>

#include "platform/behaviour.h"

namespace platform {

class Canvas : public Cloneable<Canvas> {
  public:
    std::string_view typeName() const override { return "Canvas"; }

    int sortingOrder = 0;
    glm::vec2 referenceResolution{1280, 720};
    /// 0 matches the width, 1 the height, between them a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    /// Scale so the whole reference rect fits the screen (the canvas is never smaller than
    /// it on either side and grows along the longer one); matchWidthOrHeight is then unused.
    bool expand = false;

    float scaleFactor() const { return scale_; }
    /// Fits the canvas to the screen (done before each frame's drawing and hit tests).
    void refresh();
    void awake() override { refresh(); }
    void update() override { refresh(); }

  private:
    float scale_ = 1;
    int width_ = -1;
    int height_ = -1;
    bool fittedExpand_ = false;
};

class CanvasGroup : public Cloneable<CanvasGroup> {
  public:
    std::string_view typeName() const override { return "CanvasGroup"; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// Clips the drawing and the hit tests of everything below it to its rect.
class RectMask2D : public Cloneable<RectMask2D> {
  public:
    std::string_view typeName() const override { return "RectMask2D"; }
};

}  // namespace platform
