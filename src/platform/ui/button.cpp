/*
 * Implements the state colours of selectable controls, the click of a button and the value of a
 * slider. Pointer handlers merely set flags or a value; Selectable::update() derives the state
 * from them each frame and fades the target graphic's tint towards the matching colour. Slider
 * turns a pointer position into a fraction of its rect, then into a value, and moves its fill and
 * handle through their anchors. Subclasses that override a Selectable method call the base version
 * too, or the colour and press handling would be lost.
 */
#include "platform/ui/button.h"

#include <algorithm>
#include <cmath>

#include "platform/clone.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// Walks from the own node to the root on each call, so one group switched off anywhere above
// blocks the control, and the next update() picks up the change.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const Node* n = node(); n; n = n->parent()) {
        if (const CanvasGroup* g = n->getBehaviour<CanvasGroup>(); g && !g->interactable)
            return false;
    }
    return true;
}

// The order is the priority: a disabled control shows as disabled even while pressed, and a press
// hides the hover.
Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::awake() {
    if (!targetGraphic && node()) targetGraphic = node()->getBehaviour<Graphic>();
}

// Drops a press or hover left from before the control was disabled, and shows the resulting colour
// without a fade.
void Selectable::onEnable() {
    pressed_ = false;
    hovered_ = false;
    applyColor(true);
}

void Selectable::remapReferences(const CloneMap& map) {
    map.remap(targetGraphic);
}

void Selectable::applyColor(bool instant) {
    glm::vec4 target = colors.normalColor;
    switch (state()) {
        case State::Normal:
            target = colors.normalColor;
            break;
        case State::Highlighted:
            target = colors.highlightedColor;
            break;
        case State::Pressed:
            target = colors.pressedColor;
            break;
        case State::Disabled:
            target = colors.disabledColor;
            break;
    }
    target *= colors.colorMultiplier;
    // Called every frame, so an unchanged target must leave here or the fade would restart each
    // time.
    if (target == to_ && !instant) return;
    Graphic* g = targetGraphic.get();
    // Starting from the tint now shown keeps a change of state in mid-fade free of jumps.
    from_ = g ? g->tint : target;
    to_ = target;
    // Starting at 1 makes update() skip the fade, and with it the division by fadeDuration.
    fade_ = instant || colors.fadeDuration <= 0 ? 1 : 0;
    if (g && fade_ >= 1) g->tint = to_;
}

void Selectable::update() {
    applyColor(false);
    if (fade_ < 1) {
        // Unscaled time keeps fades moving while the game is paused. At 0.1 s and 0.025 s per
        // frame the fade takes four frames.
        fade_ = std::min(1.0f, fade_ + engine().time().unscaledDeltaTime() / colors.fadeDuration);
        if (Graphic* g = targetGraphic.get()) g->tint = from_ + (to_ - from_) * fade_;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}
// Clears the press without asking IsInteractable(), so a control disabled while held does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// Equal or reversed limits give 0 instead of a division by zero. Limits 10 and 20 with value 15
// give 0.5.
float Slider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp requires its low bound not to exceed its high one, hence the sorting of the
    // limits.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::nearbyint(v);  // halves to even
    value_ = v;
    updateVisuals();
}

void Slider::setValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    // Compares the stored value, after clamping and rounding: with wholeNumbers, going from 3 to
    // 3.2 stores 3 again and notifies nobody.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Slider::remapReferences(const CloneMap& map) {
    Selectable::remapReferences(map);
    map.remap(fillRect);
    map.remap(handleRect);
}

// The fill stretches from anchor 0 to the fraction along the slider's axis and keeps its other
// upper anchor. The handle gets both anchors at the fraction, so it sits at one point: at 0.25 the
// fill spans 0 to 0.25 and the handle stands at 0.25.
void Slider::updateVisuals() {
    const float t = normalizedValue();
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        glm::vec2 max = f->anchorMax();
        max[axis] = t;
        f->setAnchors({0, 0}, axis == 0 ? glm::vec2(t, max.y) : glm::vec2(max.x, t));
    }
    if (RectTransform* h = handleRect.get()) {
        glm::vec2 lo = h->anchorMin(), hi = h->anchorMax();
        lo[axis] = hi[axis] = t;
        h->setAnchors(lo, hi);
    }
}

void Slider::fromPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    const RectTransform* rt = node()->getBehaviour<RectTransform>();
    if (!rt) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position, nullptr, local))
        return;
    const Rect r = rt->rect();
    // With r.x = -50, width 200 and local.x = 0 the fraction is 0.25, which limits of 0 and 10
    // turn into 2.5. The minimum size avoids dividing by zero, and the clamp below lets a drag run
    // past the ends.
    const float t = direction == Direction::LeftToRight
                        ? (local.x - r.x) / std::max(1e-3f, r.width)
                        : (local.y - r.y) / std::max(1e-3f, r.height);
    setNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call records the press; the value then jumps to the pointer at once, without
    // waiting for a drag.
    Selectable::OnPointerDown(e);
    fromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    fromPointer(e);
}

}  // namespace platform
