#pragma once
// Buttons and sliders. A button tints its target graphic by state (normal, highlighted,
// pressed, disabled) with a short fade and invokes onClick on a click while interactable.
// A slider maps the pointer along its rect to a value between its limits.

#include <glm/vec4.hpp>

#include "platform/behaviour.h"
#include "platform/ui/events.h"

namespace platform {

class Graphic;
class RectTransform;

struct ColorBlock {
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

/// State and colour transitions shared by buttons and sliders.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void setInteractable(bool value) { interactable_ = value; }
    /// Also false under a canvas group that is not interactable.
    bool IsInteractable() const;
    State state() const;
    bool isPressed() const { return pressed_; }

    void awake() override;
    void onEnable() override;
    void update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

  protected:
    Selectable() = default;
    Selectable(const Selectable& other)
        : Behaviour(other),
          IPointerDownHandler(),
          IPointerUpHandler(),
          IPointerEnterHandler(),
          IPointerExitHandler(),
          targetGraphic(other.targetGraphic),
          colors(other.colors),
          interactable_(other.interactable_) {}
    void remapReferences(const CloneMap& map) override;

  private:
    void applyColor(bool instant);
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    glm::vec4 from_{1, 1, 1, 1};
    glm::vec4 to_{1, 1, 1, 1};
    float fade_ = 1;
};

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
  public:
    std::string_view typeName() const override { return "Button"; }
    EventList onClick;
    void OnPointerClick(PointerEventData& e) override;
    /// What a click does, for code that presses the button itself.
    void Press();
};

class Slider : public Cloneable<Slider, Selectable>, public IDragHandler {
  public:
    std::string_view typeName() const override { return "Slider"; }
    enum class Direction { LeftToRight, BottomToTop };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventListOf<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void remapReferences(const CloneMap& map) override;

  private:
    void fromPointer(const PointerEventData& e);
    void updateVisuals();
    float value_ = 0;
};

}  // namespace platform
