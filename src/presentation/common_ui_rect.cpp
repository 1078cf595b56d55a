/*
 * Reduces a UI node's world corners to a left-down corner and a size, then runs the border and
 * overlap tests on those plain numbers.
 */
#include "presentation/common_ui_rect.h"

#include "core/common_math.h"
#include "core/common_state.h"

namespace Common {

glm::vec2 GetClosestPointOnTheRectBorder(const platform::RectTransform& rect, glm::vec2 point,
                                         bool& outside) {
    rect.GetWorldCorners(corners);
    const glm::vec2 corner{corners[0].x, corners[0].y};
    const glm::vec2 size = glm::vec2(corners[2].x, corners[2].y) - corner;
    return GetClosestPointOnTheRectBorder(corner, size, point, outside);
}

glm::vec4 GetWorldSpaceRect(const platform::RectTransform& rt) {
    rt.GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool OverlapsRect(const platform::RectTransform& rt, const platform::RectTransform& tr) {
    // Every GetWorldCorners call here fills the same corners array, so each rectangle is copied
    // out before the other is read.
    const glm::vec4 a = GetWorldSpaceRect(rt);
    const glm::vec4 b = GetWorldSpaceRect(tr);
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace Common
