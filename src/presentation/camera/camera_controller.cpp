/*
 * Splits the camera's work between two clocks. The physics step runs the red zone, the shake and
 * the rig's movement; the frame step reads touch and mouse and eases the zoom. The rig's node
 * takes the pan, follow and glide, while the shake moves only the camera's local position, so the
 * two never overwrite each other. Manual control hangs on canMoveCamera, which a running glide
 * holds false until it arrives. Touch and mouse drags share one anchor, set by setAnchor and
 * dropped by clearAnchor.
 */
#include "presentation/camera/camera_controller.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

#include "combat/shuttle_ref.h"
#include "core/common_grid.h"
#include "core/common_input.h"
#include "core/common_state.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "cruiser/mother_block.h"
#include "platform/clone.h"
#include "platform/engine.h"
#include "platform/node.h"

namespace {

constexpr int kDefaultPointer = -999;
constexpr int kLeftButton = 0;
constexpr int kMiddleButton = 2;
// Below this depth the shuttle is out of play (dead and waiting to respawn).
constexpr float kShuttleOutOfPlayDepth = -800;
constexpr float kOverlayShownAlpha = 0.05f;
constexpr float kArrivalDistanceSq = 0.2f;

}  // namespace

// Merges the request with what is left of the running shake, taking the larger of each value. With
// 0.4 left for 0.5 s, a request of 0.2 for 1 s gives 0.4 for 1 s. The start values are reset too,
// so the fade runs evenly from the merged amplitude to zero.
void CameraController::Shake(float amplitude, float duration) {
    shakeAmp = startShakeAmp = std::max(amplitude, shakeAmp);
    shakeDur = shakeStartDur = std::max(duration, shakeDur);
}

void CameraController::awake() {
    Common::cameraController = this;
}

// The overlay's authored colour has to be read here, before redZoneStep starts overwriting it. The
// transparent colour keeps the same red, green and blue, so blending between them changes only the
// alpha. The zoom target starts at the camera's own size, or update would ease the view towards 0.
void CameraController::start() {
    if (const platform::Image* overlay = redScreenEffect.get()) maxRedColor = overlay->color;
    TransparentCol = {maxRedColor.r, maxRedColor.g, maxRedColor.b, 0};
    if (const platform::Camera* camera = Common::mainCamera.get()) {
        targetZoomValue = camera->orthographicSize;
    }
}

void CameraController::onDestroy() {
    // Another controller may have registered since; only its own registration is cleared.
    if (Common::cameraController == this) Common::cameraController.reset();
}

void CameraController::remapReferences(const platform::CloneMap& map) {
    for (auto& particles : backGroundParticles) map.remap(particles);
    map.remap(redScreenEffect);
}

// --- physics step -------------------------------------------------------------------------

void CameraController::fixedUpdate() {
    const platform::Time& time = platform::engine().time();
    const float step = time.fixedDeltaTime();
    // Physics steps only run while the clock moves, so the scale is never 0 here.
    const float scale = time.timeScale();
    // Converts the step to real time: a step of 0.02 at time scale 0.5 lasts 0.04 real seconds.
    const float unscaledStep = scale > 0 ? step / scale : step;
    redZoneStep(step);
    shakeStep(unscaledStep);
    for (const auto& ref : backGroundParticles) {
        if (platform::ParticleSystem* particles = ref.get()) {
            particles->Simulate(step, true, false, true);
        }
    }
    movementStep();
}

void CameraController::redZoneStep(float step) {
    platform::Image* overlay = redScreenEffect.get();
    const MotherBlock* core = Common::motherBlock.get();
    Entity* shuttle = Common::myShip.get();
    // The overlay is hidden whenever the zone can't be judged. currentOutTime keeps its value on
    // this path and is cleared by the next step that finds the shuttle within range.
    if (!Common::IsLittleMode || !overlay || !core || !shuttle ||
        shuttle->node()->position().z <= kShuttleOutOfPlayDepth) {
        if (overlay && overlay->node()->activeSelf()) overlay->node()->setActive(false);
        return;
    }
    const float d = glm::distance(core->node()->position(), shuttle->node()->position());
    // With maxDistanceFromMotherBlock at 10 the ramp starts at distance 20 (factor 0) and reaches
    // the full colour at 22 (factor 1). glm::mix doesn't clamp: nearer than 20 the alpha goes
    // negative, which the test below treats as not out.
    overlay->color = glm::mix(TransparentCol, maxRedColor, d * 0.5f - maxDistanceFromMotherBlock);
    const bool out = overlay->color.a > kOverlayShownAlpha;
    if (overlay->node()->activeSelf() != out) overlay->node()->setActive(out);
    if (!out) {
        currentOutTime = 0;
        return;
    }
    // Counts one unbroken stay: a single step back in range has already reset it to 0 above.
    currentOutTime += step;
    if (currentOutTime > maxOutOfDistanceTime) shuttle->Kill(false);
}

// Counts the duration down first, so the last step only puts the camera back on the rig's centre.
// Until then each step picks a new random offset within shakeAmp. The division in the fade is
// sound because Shake sets shakeStartDur to the same positive value as shakeDur.
void CameraController::shakeStep(float unscaledStep) {
    if (shakeDur <= 0) return;
    platform::Camera* camera = Common::mainCamera.get();
    shakeDur -= unscaledStep;
    // A shake that runs out exactly on a step ends there too, or the camera would stay off
    // centre.
    if (shakeDur <= 0) {
        shakeDur = 0;
        shakeAmp = 0;
        if (camera) camera->node()->setLocalPosition({0, 0, 0});
        return;
    }
    const glm::vec2 offset = platform::engine().random().insideUnitCircle() * shakeAmp;
    if (camera) camera->node()->setLocalPosition({offset.x, offset.y, 0});
    // The fade runs on the same real-time clock as the duration, so it reaches zero as the
    // shake ends, in slow motion too.
    shakeAmp -= startShakeAmp * unscaledStep / shakeStartDur;
}

// Following the shuttle takes precedence over a glide, whose target stays stored meanwhile. Both
// close the fraction damping of the remaining gap per step and leave the rig's depth alone. With
// no shuttle, or a dead one, the rig stays where it is.
void CameraController::movementStep() {
    platform::Node* rig = node();
    const glm::vec3 here = rig->position();
    const glm::vec2 here2{here.x, here.y};
    if (followLittle) {
        const Entity* shuttle = Common::myShip.get();
        if (shuttle && shuttle->Health() > 0) {
            const glm::vec3 there = shuttle->node()->position();
            const glm::vec2 next = glm::mix(here2, glm::vec2{there.x, there.y}, damping);
            rig->setPosition({next.x, next.y, here.z});
        }
        return;
    }
    if (!IsMovingToPoint()) return;
    const glm::vec2 next = glm::mix(here2, _targetPoint, damping);
    rig->setPosition({next.x, next.y, here.z});
    const glm::vec2 left = _targetPoint - next;
    // Easing never quite reaches the target, so arrival means within about 0.45 units (the square
    // root of 0.2). From 10 units away with damping 0.1 that takes 30 steps. Resetting the target
    // then ends the glide and leaves manual control on.
    canMoveCamera = glm::dot(left, left) < kArrivalDistanceSq;
    if (canMoveCamera) _targetPoint = forbiddenPoint;
}

// --- frame step ---------------------------------------------------------------------------

void CameraController::update() {
    const platform::Input& input = platform::engine().input();
    if (canMoveCamera) {
        const int touches = input.touchCount();
        // Must run before touchStep, which uses the maximum to notice a finished pinch;
        // lastTouchCount is updated after it, so there it still holds the previous frame's count.
        maxTouchCount = touches > 0 ? std::max(maxTouchCount, touches) : 0;
        touchStep(input);
        lastTouchCount = touches;
        if (input.mousePresent()) mouseStep(input);
    }
    if (platform::Camera* camera = Common::mainCamera.get()) {
        // Runs even while manual control is off, so a zoom already requested still completes.
        camera->orthographicSize = glm::mix(camera->orthographicSize, targetZoomValue, zoomDamping);
    }
}

void CameraController::touchStep(const platform::Input& input) {
    const int touches = input.touchCount();
    // A second finger ends any pan. Spreading the fingers from 200 to 210 pixels apart with
    // pinchZoomSpeed 0.5 lowers the target size by 5, which zooms in. This comes before the mode
    // check, so pinching also works in shuttle mode.
    if (touches == 2) {
        clearAnchor();
        const platform::Touch& t0 = input.getTouch(0);
        const platform::Touch& t1 = input.getTouch(1);
        if (Common::IsPointerOverGUI(t1.fingerId) || Common::IsPointerOverGUI(kDefaultPointer)) {
            return;
        }
        const float before =
            glm::distance(t0.position - t0.deltaPosition, t1.position - t1.deltaPosition);
        const float now = glm::distance(t0.position, t1.position);
        targetZoomValue = std::clamp(targetZoomValue + (before - now) * pinchZoomSpeed,
                                     minMaxOrthoSize.x, minMaxOrthoSize.y);
        return;
    }
    if (touches != 1 || Common::IsLittleMode) return;

    const platform::Touch& touch = input.getTouch(0);
    bool anchor = false;
    if (maxTouchCount >= 2) {
        // The other fingers of a pinch were lifted: the one left starts a fresh drag.
        anchor = true;
        // Lowered so that the fresh anchor is taken once; otherwise each later frame would anchor
        // again and the drag would never move.
        maxTouchCount = 1;
    } else if (!Common::IsPointerOverGUI(touch.fingerId) &&
               touch.phase == platform::TouchPhase::Began) {
        const bool sameDrag = dragging_ && touch.fingerId == lastTouchId && lastTouchCount < 2;
        anchor = !sameDrag;
    }
    if (anchor) {
        setAnchor(touch.position);
        lastTouchId = touch.fingerId;
    }
    // A press that began on the controls set no anchor, so its movement is ignored here.
    if (touch.phase == platform::TouchPhase::Moved && dragging_) dragTo(touch.position);
    if (touch.phase == platform::TouchPhase::Ended ||
        touch.phase == platform::TouchPhase::Canceled) {
        clearAnchor();
    }
}

void CameraController::mouseStep(const platform::Input& input) {
    const float wheel = input.getAxis("Mouse ScrollWheel");
    if (wheel != 0) {
        targetZoomValue = std::clamp(targetZoomValue - mouseZoomSpeed * wheel, minMaxOrthoSize.x,
                                     minMaxOrthoSize.y);
    }
    if (input.getMouseButton(kMiddleButton)) {
        // The button's first held frame sets the anchor; later frames keep it.
        if (!dragging_) setAnchor(input.mousePosition());
        dragTo(input.mousePosition());
    }
    if (input.getMouseButtonUp(kMiddleButton)) clearAnchor();

    // The left button drags the view in cruiser mode as one finger does: a press on the
    // controls is theirs, and a short tap still selects a cell.
    if (Common::IsLittleMode) {
        leftDrag_ = false;
        return;
    }
    if (input.getMouseButtonDown(kLeftButton) && !dragging_ &&
        !Common::IsPointerOverGUI(kDefaultPointer)) {
        setAnchor(input.mousePosition());
        leftDrag_ = true;
    }
    if (!leftDrag_) return;
    if (input.getMouseButton(kLeftButton) && dragging_) dragTo(input.mousePosition());
    // Also ends the drag when the button is simply no longer held, in case the release itself was
    // not seen while manual control was off.
    if (input.getMouseButtonUp(kLeftButton) || !input.getMouseButton(kLeftButton)) {
        leftDrag_ = false;
        clearAnchor();
    }
}

void CameraController::Recentre() {
    if (const MotherBlock* core = Common::motherBlock.get()) {
        const glm::vec3 at = core->node()->position();
        GoToPoint({at.x, at.y});
    } else if (const auto area = PanBounds()) {
        GoToPoint((area->first + area->second) * 0.5f);
    }
}

// Treats a block's position as its low corner and adds its size in cells. A lone 2 by 1 block at
// (4, 0), with cells of one unit and a margin of 6, gives (-2, -6) to (12, 7).
std::optional<std::pair<glm::vec2, glm::vec2>> CameraController::PanBounds() const {
    if (Common::AllBlocks.empty()) return std::nullopt;
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};
    for (const Block* block : Common::AllBlocks) {
        if (!block) continue;
        const glm::vec3 at = block->node()->position();
        const glm::vec2 size = glm::vec2{static_cast<float>(block->def.size.x),
                                         static_cast<float>(block->def.size.y)} *
                               core::gridGeometry().cellSize;
        low = glm::min(low, glm::vec2{at.x, at.y});
        high = glm::max(high, glm::vec2{at.x, at.y} + size);
    }
    // Holds only if every entry was null, leaving the starting extremes untouched.
    if (low.x > high.x) return std::nullopt;
    return std::pair{low - panMargin, high + panMargin};
}

glm::vec2 CameraController::screenToWorld(glm::vec2 screen) const {
    const platform::Camera* camera = Common::mainCamera.get();
    if (!camera) return screen;
    const glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y};
}

void CameraController::setAnchor(glm::vec2 screen) {
    mouseClickPos = screenToWorld(screen);
    dragging_ = true;
    // Fixed for the whole drag: blocks added or lost meanwhile count from the next anchor on.
    bounds_ = PanBounds();
}

void CameraController::clearAnchor() {
    mouseClickPos = {0, 0};
    dragging_ = false;
}

// Needs an anchor. If the anchor is at x = 3 and the pointer is now over x = 5, the rig moves by
// -2, which brings 3 back under the pointer. The anchor therefore stays fixed during the drag, and
// each call measures afresh through the moved camera, so errors don't add up.
void CameraController::dragTo(glm::vec2 screen) {
    mouseCurrentPos = screenToWorld(screen);
    const glm::vec2 shift = mouseCurrentPos - mouseClickPos;
    const glm::vec3 here = node()->position();
    glm::vec2 next{here.x - shift.x, here.y - shift.y};
    // The view never strays beyond the margin around the cruiser.
    if (bounds_) next = glm::clamp(next, bounds_->first, bounds_->second);
    node()->setPosition({next.x, next.y, here.z});
}
