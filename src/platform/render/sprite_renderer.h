#pragma once
// Draws a sprite at its node: pivot and pixels per unit from the sprite, colour and alpha,
// flips, and the shader-value effects of the renderer.

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace platform {

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
  public:
    std::string_view typeName() const override { return "SpriteRenderer"; }

    std::shared_ptr<const Sprite> sprite;
    glm::vec4 color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    /// Drawn size in world units before the node's scale; zero = the sprite's own size.
    glm::vec2 size{0, 0};

    bool visible() const override { return sprite != nullptr && color.a > 0; }
    void draw(RenderContext& context) override;
    /// The four world corners (left-down, left-up, right-up, right-down).
    std::array<glm::vec3, 4> worldCorners() const;
};

}  // namespace platform
