#pragma once
// Small behaviours on HUD elements that other parts of the game drive: a label that counts
// to a new number, a colour tint with a flash, the shuttle's health bar and the ghost
// button's recharge.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

/// Counts the label's number up (or down) to a new text over transitionTime of game time.
class MoneyLerp : public platform::Cloneable<MoneyLerp> {
  public:
    std::string_view typeName() const override { return "MoneyLerp"; }

    platform::Ref<platform::TextLabel> UIText;
    float startTime = -100;
    float curTime = 0;
    bool processing = false;
    std::string previousText;
    std::string targetText;
    float transitionTime = 1;

    /// The target of the count (the last text written).
    const std::string& Text() const { return targetText; }
    /// Starts counting from the label's current text to value.
    void SetText(const std::string& value);
    /// What the label shows now.
    std::string CurrentText() const;

    /// source counted towards target at t in 0..1; plain integers and integers with one
    /// suffix character ("12K").
    static std::string LerpText(const std::string& source, const std::string& target, float t);

    void awake() override;
    void update() override;
};

/// Tints a UI graphic between two colours; Flash tints in, holds and tints out.
class UIColorTint : public platform::Cloneable<UIColorTint> {
  public:
    std::string_view typeName() const override { return "UIColorTint"; }

    platform::Ref<platform::Graphic> thisElement;
    float InTintDuration = 1;
    float OutTintDuration = 1;
    glm::vec4 firstColor{1, 1, 1, 1};
    glm::vec4 secondColor{1, 1, 1, 1};
    bool useUnscaledTime = true;
    bool isDirty = true;
    bool returnToFirst = false;
    bool secondState = false;
    float currentValue = 0;
    float stopDuration = 0;
    platform::TaskHandle flashStopper;

    bool SecondState() const { return secondState; }
    void SetSecondState(bool value);
    /// Tint in, hold for stopAt2ndDuration seconds (or return at once for 0), tint out.
    void Flash(float stopAt2ndDuration);

    void awake() override;
    void update() override;
};

/// The shuttle's health bar: the fill's width follows the value over range.y.
class MyHealthBar : public platform::Cloneable<MyHealthBar> {
  public:
    std::string_view typeName() const override { return "MyHealthBar"; }

    bool init = false;
    float startWidth = 0;
    float _value = 0;
    float StartValue = 0;
    glm::vec2 range{0, 100};
    platform::Ref<platform::RectTransform> fill;

    void Init();
    float Value() const { return _value; }
    void SetValue(float v);
};

/// The shuttle's ghost button: turns the shuttle ghost, then refills while it recharges.
class GhostButton : public platform::Cloneable<GhostButton> {
  public:
    std::string_view typeName() const override { return "GhostButton"; }

    platform::Ref<platform::Image> thisImage;
    platform::Ref<platform::Button> thisButton;
    float ghostTime = 0;
    float recoverTime = 1;
    float currentRecoverTime = -1;

    void SetGhost();
    void update() override;
};
