#pragma once
// A UI rect node: anchors in the parent's rect, a pivot, an anchored position and a size
// delta. The node's local position is the truth for where the pivot is; the anchored position
// is read from it and written into it, so moving the node moves the rect.

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/behaviour.h"

namespace platform {

/// A rectangle by its left-down corner and size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Cloneable<RectTransform> {
  public:
    std::string_view typeName() const override { return "RectTransform"; }

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    /// Sets both anchors, keeping the anchored position.
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setAnchorMin(glm::vec2 v) { setAnchors(v, anchorMax_); }
    void setAnchorMax(glm::vec2 v) { setAnchors(anchorMin_, v); }
    /// Keeps the anchored position (the rect moves around the new pivot).
    void setPivot(glm::vec2 pivot);
    void setSizeDelta(glm::vec2 sizeDelta);

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 position);
    glm::vec3 anchoredPosition3D() const;

    /// The rect in the node's local space (the pivot at the origin).
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    float width() const { return size().x; }
    float height() const { return size().y; }
    /// Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
    void setSizeWithCurrentAnchors(int axis, float size);
    void setWidth(float w) { setSizeWithCurrentAnchors(0, w); }
    void setHeight(float h) { setSizeWithCurrentAnchors(1, h); }

    /// World corners: left-down, left-up, right-up, right-down.
    void GetWorldCorners(std::array<glm::vec3, 4>& corners) const;
    std::array<glm::vec3, 4> worldCorners() const {
        std::array<glm::vec3, 4> c;
        GetWorldCorners(c);
        return c;
    }
    /// Whether a world point (projected on the rect's plane) lies inside the rect.
    bool containsWorldPoint(glm::vec3 world) const;

    /// The parent's rect, or an empty rect at the origin when the parent has no RectTransform.
    Rect parentRect() const;
    /// Re-derives the local position after the parent's rect changed, keeping the anchored
    /// position of this rect and of every rect below it.
    void parentRectChanged(glm::vec2 keptAnchoredPosition);

    /// Shorthand for building: anchors, pivot, anchored position and size at once.
    RectTransform& set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

  private:
    glm::vec2 anchorReference(const Rect& parent) const;
    template <class Change>
    void changeKeepingChildren(Change change);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100, 100};
};

/// Screen points and UI rects. Overlay canvases live in screen pixels, so without a camera
/// the screen point is the world point on the rect's plane.
class Camera;
namespace RectTransformUtility {
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        const Camera* camera, glm::vec3& worldPoint);
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        const Camera* camera, glm::vec2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                  const Camera* camera = nullptr);
glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 world);
}  // namespace RectTransformUtility

}  // namespace platform
