#pragma once
// The on-screen joystick: a round base with a handle that follows the pointer inside it.
// Horizontal and Vertical are -1..1 (the handle's offset over the base's radius).

#include <glm/vec2.hpp>

#include "platform/behaviour.h"
#include "platform/ui/events.h"

namespace platform {

class RectTransform;

class Joystick : public Cloneable<Joystick>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IDragHandler {
  public:
    std::string_view typeName() const override { return "Joystick"; }

    Ref<RectTransform> handle;
    /// Inputs shorter than this read as zero.
    float deadZone = 0;
    float handleRange = 1;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    bool held() const { return held_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void onDisable() override;
    void remapReferences(const CloneMap& map) override;

    Joystick() = default;
    Joystick(const Joystick& o)
        : Cloneable<Joystick>(o),
          IPointerDownHandler(),
          IPointerUpHandler(),
          IDragHandler(),
          handle(o.handle),
          deadZone(o.deadZone),
          handleRange(o.handleRange) {}

  private:
    void follow(glm::vec2 screen);
    void reset();
    glm::vec2 input_{0, 0};
    bool held_ = false;
};

}  // namespace platform
