#pragma once
// The scene transition: a full-screen image whose material draws a circle, open inside and
// covered outside. It closes around the screen centre or around a tapped control, and after
// the next scene loads opens again from where it closed; the point and size are kept in
// static fields across scenes.

#include <glm/vec4.hpp>
#include <string>

#include "platform/behaviour.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

struct CircleSceneTransitionParameters {
    /// Aspect correction: (screen height / screen width, 1, 0, 0).
    static inline glm::vec4 tiling{0, 0, 0, 0};
    /// The circle centre as an offset from the screen centre in screen fractions; all 10000
    /// until a point has been set.
    static inline glm::vec4 point{10000, 10000, 10000, 10000};
    static inline float amount = 0;
    static inline const std::string AmountName = "_Amount";
    static inline const std::string PointName = "_Point";
    static inline const std::string TilingName = "_Tiling";

    static bool hasPoint() { return point != glm::vec4(10000, 10000, 10000, 10000); }
};

class CircleSceneTransition : public platform::Cloneable<CircleSceneTransition> {
  public:
    std::string_view typeName() const override { return "CircleSceneTransition"; }
    enum class TargetType : std::int32_t { UiRect = 0, Node = 1 };

    float OpenedAmount = -1.85f;
    TargetType targetType = TargetType::UiRect;
    float curAmount = 0;
    platform::Ref<platform::RectTransform> currentRectTr;
    platform::Ref<platform::Camera> mainCam;
    bool useUnscaledTime = true;
    bool reverse = false;
    bool started = false;
    bool _circleGrow = false;
    bool disabled = false;
    float CodeSpeedModifier = 1.1f;
    float SpeedModifier = 1.1f;
    platform::Material* thisMat = nullptr;
    platform::Ref<platform::Image> thisImage;
    platform::Ref<platform::Node> _target;

    float Speed() const { return SpeedModifier * CodeSpeedModifier; }
    void SetSpeed(float value) { CodeSpeedModifier = value; }
    float DeltaTime() const;

    void ChangeSize(float amountDelta);
    void ApplyTarget(platform::Node* target);
    void FollowTarget(float amountDelta);
    void SetOpenedAtCenter(bool startClosing);

    void awake() override;
    void lateUpdate() override;

    CircleSceneTransition() = default;
    CircleSceneTransition(const CircleSceneTransition& o);

  private:
    glm::vec2 offsetOf(platform::Node* target) const;
    void show(bool visible);
};

/// On a control that starts a transition: the circle closes around it and follows it.
class CircleTransitionTrigger : public platform::Cloneable<CircleTransitionTrigger> {
  public:
    std::string_view typeName() const override { return "CircleTransitionTrigger"; }
    bool wasSelected = false;
    platform::Ref<CircleSceneTransition> thisCircleTransit;
    float speedModifier = 1;

    void SelectThis();
    void lateUpdate() override;
};
