#pragma once
// The UI-rect forms of the on-screen rectangle utilities: a rect node's world corners give
// the rectangle (left-down corner and size).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/rect_transform.h"

namespace Common {

/// The closest point on the node's world rectangle border to point (its centre for a point
/// strictly inside, when `outside` is set: the flag is true exactly for the points inside).
glm::vec2 GetClosestPointOnTheRectBorder(const platform::RectTransform& rect, glm::vec2 point,
                                         bool& outside);
/// (x, y, width, height) of the node's world rectangle.
glm::vec4 GetWorldSpaceRect(const platform::RectTransform& rt);
/// Whether the two world rectangles overlap (touching edges do not).
bool OverlapsRect(const platform::RectTransform& rt, const platform::RectTransform& tr);

}  // namespace Common
