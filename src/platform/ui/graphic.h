#pragma once
// UI graphics: the base of everything drawn on a canvas (colour, hit-test flag, a tint that
// buttons cross-fade) and the image with an optional sprite and a fill amount.

#include <glm/vec4.hpp>
#include <memory>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace platform {

class RectTransform;

class Graphic : public Renderer {
  public:
    glm::vec4 color{1, 1, 1, 1};
    /// Whether the pointer-over test and UI events see this graphic.
    bool raycastTarget = true;
    /// Multiplies the colour; buttons fade it between their state colours.
    glm::vec4 tint{1, 1, 1, 1};

    RectTransform* rectTransform() const;
    /// Draws on the canvas with the accumulated group alpha.
    virtual void drawUI(RenderContext& context, float alpha) = 0;

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Cloneable<Image, Graphic> {
  public:
    std::string_view typeName() const override { return "Image"; }

    std::shared_ptr<const Sprite> sprite;  // null: a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Sliced images keep the sprite's borders at this many canvas units per sprite pixel.
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v) { fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

    void drawUI(RenderContext& context, float alpha) override;

  private:
    float fillAmount_ = 1;
};

}  // namespace platform
