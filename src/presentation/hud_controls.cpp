/*
 * Small independent behaviours for the HUD, most of which look up their references in awake and do
 * their work in update or in an event handler. The followers turn a world position into screen
 * pixels and then into canvas units, and RotateArrows builds on that to place its arrows around
 * the grid. UIHolder can take over the click listeners of the button on its node and decide itself
 * when they run. It also raises the hold events that HolderSound listens to. Both button and hold
 * sounds play through the one shared effects source.
 */
#include "presentation/hud_controls.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "core/common_state.h"
#include "core/common_time.h"
#include "platform/engine.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"

// --- GuiTransformFollower -----------------------------------------------------------------

void GuiTransformFollower::awake() {
    // The shared main camera replaces whatever cam held before; only without one is the scene
    // searched. A rectTransform set beforehand is kept.
    cam = Common::mainCamera.get();
    if (!cam && node()->scene())
        cam = node()->scene()->root()->getBehaviourInChildren<platform::Camera>();
    if (!rectTransform) rectTransform = node()->getBehaviour<platform::RectTransform>();
}

void GuiTransformFollower::update() {
    platform::Node* target = followObject.get();
    platform::RectTransform* rt = rectTransform.get();
    const platform::Camera* camera = cam.get();
    if (!target || !rt || !camera) return;
    const glm::vec3 s = camera->WorldToScreenPoint(target->position());
    const glm::vec2 half(platform::Screen::width / 2, platform::Screen::height / 2);
    // Screen pixels become canvas units: a scaled canvas has fewer of them than pixels.
    const platform::Canvas* canvas = node()->getBehaviourInParent<platform::Canvas>();
    // On a 1920 x 1080 screen at scale 2, the point (1160, 640) is (200, 100) from the centre and
    // becomes (100, 50). The offset is added after the division, so it is in canvas units. The
    // fallback of 1 avoids dividing by zero.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    rt->setAnchoredPosition((glm::vec2(s.x, s.y) - half) / scale + offset);
}

// --- RotateArrows -------------------------------------------------------------------------

void RotateArrows::turn(float degrees, int step) {
    // Turns the preview's first child, or that child's own first child when RotateChild is set.
    // Each early return comes before addRotation, so the counter does not move when nothing was
    // turned.
    platform::Node* preview = previewParent.get();
    if (!preview || preview->childCount() == 0) return;
    platform::Node* turned = preview->child(0);
    if (RotateChild) {
        if (turned->childCount() == 0) return;
        turned = turned->child(0);
    }
    turned->setLocalRotation(turned->localRotation() + degrees);
    if (addRotation) addRotation(step);
}

bool RotateArrows::HasPreview() const {
    const platform::Node* preview = previewParent.get();
    if (!preview || !preview->activeInHierarchy()) return false;
    for (const auto& child : preview->children()) {
        // A child already marked for destruction is still in the list but no longer counts as a
        // preview.
        if (!child->destroyRequested()) return true;
    }
    return false;
}

void RotateArrows::update() {
    // The base class places this node over the followed one first, since the arrows are then
    // positioned relative to it.
    GuiTransformFollower::update();
    const bool shown = HasPreview();
    for (const auto& arrow : node()->children()) {
        if (arrow->activeSelf() != shown) arrow->setActive(shown);
    }
    if (shown) standBesideGrid();
}

void RotateArrows::standBesideGrid() {
    const platform::Node* target = followObject.get();
    const platform::Camera* camera = cam.get();
    // A gridCorner of zero means none was given, and the arrows keep the places they have.
    if (!target || !camera || gridCorner == glm::vec2(0, 0)) return;
    const glm::vec3 at = target->position();
    const glm::vec3 centre = camera->WorldToScreenPoint(at);
    const glm::vec3 corner =
        camera->WorldToScreenPoint(at + glm::vec3(gridCorner.x, gridCorner.y, 0));
    const platform::Canvas* canvas = node()->getBehaviourInParent<platform::Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    // The grid's half size in canvas units, whichever way the camera maps it.
    const glm::vec2 half = glm::abs(glm::vec2(corner - centre)) / scale;
    constexpr float kGap = 4;
    for (std::size_t k = 0; k < node()->childCount() && k < 2; ++k) {
        auto* rt = node()->child(k)->getBehaviour<platform::RectTransform>();
        if (!rt) continue;
        // From the centre: half the grid, half the arrow, then the gap. A half grid of (100, 80)
        // and a 40 x 40 arrow give (124, 104), so the arrows go to (-124, -104) and (124, -104).
        const glm::vec2 away = half + rt->sizeDelta() * 0.5f + kGap;
        rt->setAnchoredPosition({k == 0 ? -away.x : away.x, -away.y});
    }
}

// A right turn is -90 degrees but +1 on the counter; RotateLeft reverses both.
void RotateArrows::RotateRight() {
    turn(-90, 1);
}
void RotateArrows::RotateLeft() {
    turn(90, -1);
}

// --- ArrowPointer -------------------------------------------------------------------------

void ArrowPointer::update() {
    const platform::Node* t = target.get();
    if (!t) return;
    const glm::vec3 own = node()->position();
    const glm::vec3 to = t->position();
    // Angles run counter-clockwise from the x axis, so a target straight above gives 90. An image
    // drawn pointing up therefore needs an AngularOffset of -90.
    node()->setRotation(glm::degrees(std::atan2(to.y - own.y, to.x - own.x)) + AngularOffset);
}

// --- ToggleGroup --------------------------------------------------------------------------

void ToggleGroup::onEnable() {
    if (deselectAllOnActivate) {
        // Clearing the index first makes DeselectAll skip the single toggle's onDeselect event and
        // raise only onDeselectEverything.
        lastSelectedIndex = -1;
        DeselectAll();
    }
}

void ToggleGroup::DeselectAll() {
    onDeselectEverything.Invoke();
    for (auto& t : toggles) {
        if (platform::Image* image = t.get()) image->color = deselectedColor;
    }
    if (lastSelectedIndex >= 0 && lastSelectedIndex < static_cast<int>(onDeselect.size())) {
        onDeselect[static_cast<std::size_t>(lastSelectedIndex)].Invoke();
    }
    lastSelectedIndex = -1;
}

// Events run in list order, not deselect before select: going from toggle 2 to 0 runs onSelect[0]
// before onDeselect[2]. Handlers still see the old lastSelectedIndex, because it is written after
// the loop.
void ToggleGroup::Select(int index) {
    if (deselectAllOnDoubleSelect && index == lastSelectedIndex) {
        lastSelectedIndex = -1;
        DeselectAll();
        return;
    }
    for (int k = 0; k < static_cast<int>(toggles.size()); ++k) {
        platform::Image* image = toggles[static_cast<std::size_t>(k)].get();
        if (k == index) {
            onSelectAnything.Invoke();
            if (image) image->color = selectedColor;
            if (k < static_cast<int>(onSelect.size()))
                onSelect[static_cast<std::size_t>(k)].Invoke();
        } else {
            if (image) image->color = deselectedColor;
            if (k == lastSelectedIndex && k < static_cast<int>(onDeselect.size())) {
                onDeselect[static_cast<std::size_t>(k)].Invoke();
            }
        }
    }
    lastSelectedIndex = index;
}

// --- UIHolder -----------------------------------------------------------------------------

UIHolder::UIHolder(const UIHolder& o)
    : Cloneable<UIHolder>(o),
      IPointerDownHandler(),
      IPointerUpHandler(),
      IPointerClickHandler(),
      IPointerExitHandler(),
      buttonAction(o.buttonAction),
      action(o.action),
      holdTime(o.holdTime),
      SimulateButtonOnHoldBegin(o.SimulateButtonOnHoldBegin),
      ReplaceButton(o.ReplaceButton),
      tintTime(o.tintTime),
      targetGraphic(o.targetGraphic),
      pressedColor(o.pressedColor),
      onClick(o.onClick),
      fillImage(o.fillImage),
      fillStartTimePercent(o.fillStartTimePercent),
      maxFill(o.maxFill),
      tintBackTime(o.tintBackTime),
      ignoreClickAfterHold(o.ignoreClickAfterHold),
      onBeginHold(o.onBeginHold),
      onStopHold(o.onStopHold) {}

// Real time, so a hold takes equally long when the game is slowed down.
float UIHolder::now() {
    return static_cast<float>(platform::engine().time().realTime());
}

void UIHolder::awake() {
    platform::Button* button = node()->getBehaviour<platform::Button>();
    // The button's listeners move into buttonAction and its own list is emptied, otherwise they
    // would run once from the button and again from here. With ReplaceButton the button is left
    // alone and onClick is used.
    if ((SimulateButtonOnHoldBegin || ignoreClickAfterHold) && !ReplaceButton && button) {
        buttonAction = button->onClick;
        button->onClick = platform::EventList{};
    }
    if (ReplaceButton) {
        if (platform::Image* g = targetGraphic.get()) startClr = g->color;
    }
}

void UIHolder::onEnable() {
    if (platform::Image* f = fillImage.get()) f->color.a = 0;
    currentTintBackTime = 0;
}

void UIHolder::OnPointerDown(platform::PointerEventData&) {
    pressed = true;
    // Starts below zero so that the fill stays hidden for the first part of the hold. With maxFill
    // 1, holdTime 1 and a start of 0.1, it begins at -0.111 and grows 1.111 a second, reaching 0
    // at 0.1 s and 1 at 1 s. The start share must stay below 1.
    fillAmount = -maxFill * fillStartTimePercent / (1 - fillStartTimePercent);
    holdStartTime = now();
    onBeginHold.Invoke();
    if (SimulateButtonOnHoldBegin) {
        if (ReplaceButton) {
            onClick.Invoke();
        } else {
            buttonAction.Invoke();
        }
    }
}

void UIHolder::released() {
    pressed = false;
    onStopHold.Invoke();
}

void UIHolder::OnPointerUp(platform::PointerEventData&) {
    released();
}
void UIHolder::OnPointerExit(platform::PointerEventData&) {
    released();
}

// After a completed hold holdStartTime is -1, which is what keeps buttonAction from running here.
// The ReplaceButton path does not look at it.
void UIHolder::OnPointerClick(platform::PointerEventData&) {
    if (ReplaceButton) {
        onClick.Invoke();
    } else if (ignoreClickAfterHold && holdStartTime > 0) {
        buttonAction.Invoke();
    }
}

void UIHolder::fixedUpdate() {
    const platform::Time& time = platform::engine().time();
    const float realFrame = time.unscaledDeltaTime();
    // Undoes the time scale: a 0.02 s step at scale 0.5 stands for 0.04 s of real time. A scale of
    // zero gives 0 in place of a division by zero.
    const float realStep = time.timeScale() > 0 ? time.fixedDeltaTime() / time.timeScale() : 0;
    platform::Image* fill = fillImage.get();
    if (pressed) {
        currentTintValue = std::min(1.0f, currentTintValue + realFrame / tintTime);
        // The fade after release is as long as the hold deserves: half of holdTime with a
        // tintBackTime of 0.4 leaves 0.2, so the fill fades out from half opacity.
        currentTintBackTime =
            std::min(tintBackTime * (now() - holdStartTime) / holdTime, tintBackTime);
        fillAmount += maxFill * realStep / (holdTime * (1 - fillStartTimePercent));
        if (fill) fill->color.a = std::clamp(fillAmount, 0.0f, 1.0f);
        if (holdStartTime > 0 && now() - holdStartTime > holdTime) {
            // Makes action run once per press, and tells OnPointerClick that the hold was
            // completed.
            holdStartTime = -1;
            currentTintBackTime = tintBackTime;
            action.Invoke();
        }
    } else if (fill && currentTintBackTime >= 0) {
        currentTintValue = std::max(0.0f, currentTintValue - realFrame / tintTime);
        currentTintBackTime -= realStep;
        fill->color.a = std::clamp(currentTintBackTime / tintBackTime, 0.0f, 1.0f);
    }
    if (ReplaceButton) {
        if (platform::Image* g = targetGraphic.get()) {
            // Blends from the starting colour at 0 to its product with pressedColor at 1. White
            // with a pressed value of 0.5 is 0.75 halfway.
            clr = startClr + (startClr * pressedColor - startClr) * currentTintValue;
            g->color = clr;
        }
    }
}

// --- AnimatableText -----------------------------------------------------------------------

void AnimatableText::update() {
    if (!ActiveSelf) return;
    if (platform::TextLabel* t = connectedText.get()) {
        t->fontSize = fontSize;
        t->resizeTextMinSize = minTextSize;
        t->resizeTextMaxSize = maxTextSize;
        t->resizeTextForBestFit = bestFit;
    }
}

void AnimatableText::onEnable() {
    if (!CopyOtherTextOnEnable) return;
    Common::doSmthLater(
        [this] {
            // Both labels are read when the delayed call runs, so the text copied is the one shown
            // by then.
            platform::TextLabel* t = connectedText.get();
            const platform::TextLabel* o = otherText.get();
            if (t && o) t->setText(o->text());
        },
        1, this);
}

// --- sounds -------------------------------------------------------------------------------

void ButtonSound::awake() {
    btn = node()->getBehaviour<platform::Button>();
    audSrc = Common::SFXSource.get();
}

void ButtonSound::play(const std::shared_ptr<const platform::AudioClip>& clip) {
    const platform::Button* b = btn.get();
    if (!clip || !b || !b->interactable()) return;
    // The shared source may not have existed yet in awake, so it is looked up again on use.
    if (!audSrc) audSrc = Common::SFXSource.get();
    if (platform::AudioSource* s = audSrc.get()) s->PlayOneShot(clip);
}

void ButtonSound::PlayPressSound() {
    play(buttonPressSound);
}
void ButtonSound::PlayLeaveSound() {
    play(buttonLeaveSound);
}

void HolderSound::awake() {
    audSrc = Common::SFXSource.get();
    UIHolder* h = holder.get();
    if (!h) return;
    // Makes a listener that holds its own copy of the clip pointer. Only sounds set before awake
    // get a listener, and changing the fields later has no effect on it.
    auto player = [this](std::shared_ptr<const platform::AudioClip> clip) {
        return [this, clip] {
            if (!audSrc) audSrc = Common::SFXSource.get();
            if (platform::AudioSource* s = audSrc.get()) s->PlayOneShot(clip);
        };
    };
    if (beginHoldSound) h->onBeginHold.AddListener(player(beginHoldSound));
    if (stopHoldSound) h->onStopHold.AddListener(player(stopHoldSound));
}

void PlayCurrentClip::awake() {
    if (!thisSource) thisSource = node()->getBehaviour<platform::AudioSource>();
}

void PlayCurrentClip::PlaySound(float delay) {
    // A negative delay plays nothing; it is not treated as zero.
    if (Muted || delay < 0) return;
    // The delay is counted in samples at 44100 per second.
    const auto samples = static_cast<std::uint64_t>(delay * 44100.0);
    if (platform::AudioSource* s = thisSource.get())
        s->PlayDelayed(static_cast<float>(samples) / 44100.0f);
}

// --- one-liners ---------------------------------------------------------------------------

void ThisDisabler::DisableEnable() {
    node()->setActive(!node()->activeSelf());
}

void Destroyer::Destroy(float time) {
    platform::engine().destroy(node(), time);
}

void DeathScreenAnim::awake() {
    img = node()->getBehaviour<platform::Image>();
    if (platform::Image* i = img.get()) thisMaterial = &i->material();
}

void DeathScreenAnim::update() {
    const platform::Image* i = img.get();
    // The material pointer was taken from this image, so it is used only while the image is there.
    if (i && thisMaterial) thisMaterial->SetColor("_COLOR", i->color);
}

void UiRectStabiliser::update() {
    platform::RectTransform* self = thisTr.get();
    const platform::RectTransform* follow = followTransform.get();
    platform::RectTransform* keep = moveIgnoreTransform.get();
    if (!self || !follow || !keep) return;
    platform::Node* kept = keep->node();
    parent = kept->parent();
    const int sibling = kept->siblingIndex();
    positionBuffer = kept->position();
    // The kept node is taken out of the tree while the other moves, so that it is not carried
    // along if it sits beneath it. Its parent, sibling index and position are read before this and
    // restored afterwards, the position last, once the parent is back.
    kept->setParent(nullptr, true);
    self->node()->setPosition(follow->node()->position());
    kept->setParent(parent.get(), true);
    kept->setSiblingIndex(sibling);
    kept->setPosition(positionBuffer);
}
