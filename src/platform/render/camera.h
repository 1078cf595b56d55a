#pragma once
// An orthographic camera looking down the z axis: orthographicSize is half the view height in
// world units; the view width follows the screen's aspect.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/behaviour.h"

namespace platform {

class Camera : public Cloneable<Camera> {
  public:
    std::string_view typeName() const override { return "Camera"; }

    float orthographicSize = 5;
    /// What the frame is cleared to before drawing.
    glm::vec4 backgroundColor{0.02f, 0.03f, 0.07f, 1};

    float aspect() const;
    /// Pixels (y up) to world, at the camera's plane (z of the result = the camera's z).
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    /// Viewport coordinates: 0..1 across the view, z = distance along the view axis.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
};

}  // namespace platform
