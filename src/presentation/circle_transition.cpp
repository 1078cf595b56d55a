/*
 * Drives a full-screen circle effect through two material values, an amount and a centre point. An
 * amount of 1 covers the screen and OpenedAmount is fully open. Both values are also kept in
 * CircleSceneTransitionParameters, outside the instance, so the transition that wakes next can
 * open at the point where the last one closed. Closing runs either from lateUpdate after
 * SetOpenedAtCenter, or from a trigger that calls ApplyTarget once and then FollowTarget each
 * frame.
 */
#include "presentation/circle_transition.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "core/common_state.h"
#include "core/common_time.h"
#include "platform/engine.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"

namespace {

// Checks the node itself and then its ancestors.
bool onCanvas(const platform::Node* n) {
    for (const platform::Node* p = n; p; p = p->parent()) {
        if (p->getBehaviour<platform::Canvas>()) return true;
    }
    return false;
}

}  // namespace

// Copies the settings and references only. The material, current amount and progress flags are
// left out, since awake takes the material from the copy's image; a new setting must be added here
// to survive cloning.
CircleSceneTransition::CircleSceneTransition(const CircleSceneTransition& o)
    : Cloneable<CircleSceneTransition>(o),
      OpenedAmount(o.OpenedAmount),
      targetType(o.targetType),
      mainCam(o.mainCam),
      useUnscaledTime(o.useUnscaledTime),
      CodeSpeedModifier(o.CodeSpeedModifier),
      SpeedModifier(o.SpeedModifier),
      thisImage(o.thisImage),
      _target(o._target) {}

float CircleSceneTransition::DeltaTime() const {
    const platform::Time& t = platform::engine().time();
    return Speed() * (useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void CircleSceneTransition::ChangeSize(float amountDelta) {
    curAmount += amountDelta;
    // Only the material's value is capped at 1. curAmount has to be able to pass 1, because
    // lateUpdate detects full cover by curAmount > 1.
    if (thisMat)
        thisMat->SetFloat(CircleSceneTransitionParameters::AmountName, std::min(curAmount, 1.0f));
    CircleSceneTransitionParameters::amount = curAmount;
}

glm::vec2 CircleSceneTransition::offsetOf(platform::Node* target) const {
    // A UI element: its origin on screen; anything else: this transition's own node.
    const platform::Node* n = targetType == TargetType::UiRect && target ? target : node();
    glm::vec2 p{0, 0};
    if (n) {
        const glm::vec3 world = n->position();
        const platform::Camera* cam = mainCam.get();
        // Positions on a canvas are taken as screen pixels already; the same is assumed when there
        // is no camera to project with.
        if (onCanvas(n) || !cam) {
            p = {world.x, world.y};
        } else {
            const glm::vec3 s = cam->WorldToScreenPoint(world);
            p = {s.x, s.y};
        }
    }
    const float w = static_cast<float>(std::max(1, platform::Screen::width));
    const float h = static_cast<float>(std::max(1, platform::Screen::height));
    // The offset from the screen's centre as a fraction of its size, with the sign turned: a
    // target at 75% of the width gives -0.25, one in the middle gives 0.
    return {0.5f - p.x / w, 0.5f - p.y / h};
}

void CircleSceneTransition::ApplyTarget(platform::Node* target) {
    if (!target) return;
    _target = target;
    if (platform::RectTransform* rt = target->getBehaviour<platform::RectTransform>()) {
        targetType = TargetType::UiRect;
        currentRectTr = rt;
    } else {
        targetType = TargetType::Node;
    }
    const glm::vec2 o = offsetOf(target);
    // An off-centre target starts from a proportionally larger amount. With OpenedAmount -1 and
    // offset (0.3, 0.4), whose length is 0.5, curAmount is -1.5 and CodeSpeedModifier 1.5.
    curAmount = OpenedAmount * (glm::length(o) + 1);
    CodeSpeedModifier = -curAmount;
    _circleGrow = false;
    disabled = false;
}

// Recomputes the point on each call, so the circle stays on a moving target, and stores it for the
// transition that wakes next.
void CircleSceneTransition::FollowTarget(float amountDelta) {
    ChangeSize(Speed() * amountDelta);
    const glm::vec2 o = offsetOf(_target.get());
    CircleSceneTransitionParameters::point = {o.x, o.y, 0, 0};
    if (thisMat)
        thisMat->SetVector(CircleSceneTransitionParameters::PointName,
                           CircleSceneTransitionParameters::point);
}

void CircleSceneTransition::show(bool visible) {
    if (platform::Image* image = thisImage.get()) image->setEnabled(visible);
}

// Starts closing on the middle of the screen: offset (0, 0) is the centre, and reverse makes
// lateUpdate raise the amount from OpenedAmount. The material is set before the image is shown, so
// no old circle appears.
void CircleSceneTransition::SetOpenedAtCenter(bool /*startClosing*/) {
    CircleSceneTransitionParameters::point = {0, 0, 0, 0};
    if (thisMat) {
        thisMat->SetVector(CircleSceneTransitionParameters::PointName,
                           CircleSceneTransitionParameters::point);
        thisMat->SetFloat(CircleSceneTransitionParameters::AmountName, OpenedAmount);
    }
    reverse = true;
    _circleGrow = false;
    disabled = false;
    show(true);
    curAmount = OpenedAmount;
}

void CircleSceneTransition::awake() {
    if (!thisImage) thisImage = node()->getBehaviour<platform::Image>();
    if (!mainCam) mainCam = Common::mainCamera.get();
    if (platform::Image* image = thisImage.get()) thisMat = &image->material();
    // Comes before the opening below, which overwrites the curAmount set here with 1.
    ApplyTarget(_target.get());
    const float w = static_cast<float>(std::max(1, platform::Screen::width));
    const float h = static_cast<float>(std::max(1, platform::Screen::height));
    CircleSceneTransitionParameters::tiling = {h / w, 1, 0, 0};
    if (thisMat)
        thisMat->SetVector(CircleSceneTransitionParameters::TilingName,
                           CircleSceneTransitionParameters::tiling);
    started = true;
    if (!CircleSceneTransitionParameters::hasPoint()) {
        show(false);  // the first scene of a run: nothing to open
        return;
    }
    // The screen stays covered during this delay, because lateUpdate does nothing until
    // _circleGrow or reverse is set.
    Common::doSmthLater([this] { _circleGrow = true; }, 0.2f, this, false);
    curAmount = 1;
    if (thisMat) {
        thisMat->SetFloat(CircleSceneTransitionParameters::AmountName, 1);
        thisMat->SetVector(CircleSceneTransitionParameters::PointName,
                           CircleSceneTransitionParameters::point);
    }
}

void CircleSceneTransition::lateUpdate() {
    if (disabled) return;
    if (_circleGrow && !reverse) {
        ChangeSize(DeltaTime() * -3);
        // Opening lowers the amount, so it goes on while curAmount is still above OpenedAmount.
        _circleGrow = OpenedAmount < curAmount;
        if (!_circleGrow) {
            show(false);  // fully open
            disabled = false;
        }
    } else if (reverse) {
        ChangeSize(DeltaTime() * 3);
        _circleGrow = curAmount > 1;
        if (curAmount > 1) disabled = true;  // covered until the scene changes
    }
}

// ApplyTarget clears _circleGrow, which stops an opening in progress from working against the
// closing driven below.
void CircleTransitionTrigger::SelectThis() {
    wasSelected = true;
    CircleSceneTransition* t = thisCircleTransit.get();
    if (!t) return;
    if (platform::Image* image = t->thisImage.get()) image->setEnabled(true);
    t->ApplyTarget(node());
}

// Keeps raising the amount every frame once selected, on scaled time whatever useUnscaledTime
// says; past 1 the cap in ChangeSize holds the material at full cover.
void CircleTransitionTrigger::lateUpdate() {
    if (!wasSelected) return;
    if (CircleSceneTransition* t = thisCircleTransit.get()) {
        t->FollowTarget(platform::engine().time().deltaTime() * speedModifier);
    }
}
