#pragma once
// A scroll view: dragging or the wheel moves the content inside the viewport, clamped so the
// content never leaves the viewport's edges. The viewport should carry a RectMask2D.

#include <glm/vec2.hpp>

#include "platform/behaviour.h"
#include "platform/ui/events.h"

namespace platform {

class RectTransform;

class ScrollRect : public Cloneable<ScrollRect>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    std::string_view typeName() const override { return "ScrollRect"; }

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this node's rect
    bool horizontal = false;
    bool vertical = true;
    /// Pixels moved per unit of the wheel axis.
    float scrollSensitivity = 200;
    EventListOf<glm::vec2> onValueChanged;

    /// 0 = bottom of the content shown, 1 = top.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float t);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void lateUpdate() override { clamp(); }
    void remapReferences(const CloneMap& map) override;

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o)
        : Cloneable<ScrollRect>(o),
          IBeginDragHandler(),
          IDragHandler(),
          IEndDragHandler(),
          IScrollHandler(),
          content(o.content),
          viewport(o.viewport),
          horizontal(o.horizontal),
          vertical(o.vertical),
          scrollSensitivity(o.scrollSensitivity) {}

  private:
    RectTransform* view() const;
    void moveBy(glm::vec2 delta);
    void clamp();
    glm::vec2 dragStartContent_{0, 0};
    glm::vec2 dragStartPointer_{0, 0};
};

}  // namespace platform
