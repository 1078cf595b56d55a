#pragma once
// A polyline with a width along its length (start/end widths or a curve) and a colour
// gradient. "_GlitchSpeed" animates pulses running along the line (wires carrying energy).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/renderer.h"

namespace platform {

/// Keys (time 0..1, value) interpolated linearly; empty = constant 1.
struct Curve {
    std::vector<glm::vec2> keys;
    float Evaluate(float t) const;
};

struct GradientKey {
    float time;
    glm::vec4 color;
};

/// Colour keys interpolated linearly; empty = white.
struct Gradient {
    std::vector<GradientKey> keys;
    glm::vec4 Evaluate(float t) const;
};

class LineRenderer : public Cloneable<LineRenderer, Renderer> {
  public:
    std::string_view typeName() const override { return "LineRenderer"; }

    /// Points in world space (or in the node's space without useWorldSpace).
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    /// When it has keys, the width is widthMultiplier x the curve at the point.
    Curve widthCurve;
    float widthMultiplier = 1;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};
    /// When it has keys it replaces the start and end colours.
    Gradient colorGradient;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void setPositionCount(int count);
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& positions) { positions_ = positions; }
    const std::vector<glm::vec3>& positions() const { return positions_; }

    float widthAt(float t) const;
    glm::vec4 colorAt(float t) const;

    bool visible() const override { return positions_.size() >= 2; }
    void draw(RenderContext& context) override;

  private:
    std::vector<glm::vec3> positions_;
    std::vector<float> lengths_;  // drawing scratch
};

}  // namespace platform
