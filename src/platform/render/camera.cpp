/*
 * Converts points between world, viewport and screen pixels for an orthographic view. The viewport
 * pair does the scaling, in the camera node's own space, and the screen pair only multiplies or
 * divides by the screen size around it.
 */
#include "platform/render/camera.h"

#include "platform/node.h"
#include "platform/screen.h"

namespace platform {

float Camera::aspect() const {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / Screen::height : 1.0f;
}

// With orthographicSize 5 and an aspect of 2 the half width is 10, so local x = 5 lands at 0.5 + 5
// / 20 = 0.75.
glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 local = node()->inverseTransformPoint(world);
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    return {0.5f + local.x / (2 * halfWidth), 0.5f + local.y / (2 * halfHeight), local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    return node()->transformPoint(
        {(viewport.x - 0.5f) * 2 * halfWidth, (viewport.y - 0.5f) * 2 * halfHeight, viewport.z});
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint({screen.x / Screen::width, screen.y / Screen::height, screen.z});
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * Screen::width, v.y * Screen::height, v.z};
}

}  // namespace platform
