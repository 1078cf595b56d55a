/*
 * Reduces mouse and touch to one pointer and answers questions about it for the current frame.
 * OnClick and onShortClickout both reject a pointer over the UI, then convert the screen position
 * to world coordinates through the main camera. onShortClickout also keeps the start of a touch in
 * shared variables between frames, so it has to be called in the frame a touch begins as well as
 * in the one it ends.
 */
#include "core/common_input.h"

#include "core/common_state.h"
#include "platform/engine.h"
#include "platform/screen.h"
#include "platform/ui/pointer.h"

namespace Common {
namespace {

// Asks IsPointerOverGUI to choose the pointer itself; any other id is passed on unchanged.
constexpr int kDefaultPointer = -999;
constexpr int kMousePointer = -1;

glm::vec2 toWorld(glm::vec2 screen) {
    const platform::Camera* camera = mainCamera.get();
    // Without a main camera the screen position is returned unconverted.
    if (!camera) return screen;
    const glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y};
}

}  // namespace

glm::vec2 PointerPos() {
    const platform::Input& input = platform::engine().input();
    if (input.mousePresent()) return input.mousePosition();
    if (input.touchCount() > 0) return input.getTouch(0).position;
    return {0, 0};
}

bool IsPointerOverGUI(int pointerID) {
    const platform::Input& input = platform::engine().input();
    if (pointerID == kDefaultPointer) {
        // Touch comes before the mouse here, the reverse of PointerPos.
        if (input.touchCount() > 0) {
            pointerID = input.getTouch(0).fingerId;
        } else if (input.mousePresent()) {
            pointerID = kMousePointer;
        } else {
            return false;
        }
    }
    return platform::ui::isPointerOverUI(pointerID);
}

bool OnClick(glm::vec2& point) {
    // Reset first, so each false return leaves the point at (0, 0).
    point = {0, 0};
    const platform::Input& input = platform::engine().input();
    const int pointer = input.touchCount() > 0 ? input.getTouch(0).fingerId : kDefaultPointer;
    if (IsPointerOverGUI(pointer)) return false;
    // When a mouse is present it alone decides; the touch phase is examined only without one.
    if (input.mousePresent()) {
        if (!input.getMouseButtonDown(0)) return false;
        point = toWorld(input.mousePosition());
        return true;
    }
    if (input.touchCount() == 0 || input.getTouch(0).phase != platform::TouchPhase::Began) {
        return false;
    }
    point = toWorld(input.getTouch(0).position);
    return true;
}

bool onShortClickout(glm::vec2& point, float maxDist, float maxTime) {
    point = {0, 0};
    platform::Engine& engine = platform::engine();
    const platform::Input& input = engine.input();
    const int pointer = input.touchCount() > 0 ? input.getTouch(0).fingerId : kDefaultPointer;
    // The mouse path needs a mouse and a device without touch support; in every other case the
    // first touch decides.
    const bool touchMode = !input.mousePresent() || input.touchSupported();
    // The UI test walks every canvas of the scene, and the tools ask each frame: only a frame
    // that begins or ends a tap can give an answer other than false.
    if (touchMode) {
        if (input.touchCount() == 0) return false;
        const platform::TouchPhase phase = input.getTouch(0).phase;
        if (phase != platform::TouchPhase::Began && phase != platform::TouchPhase::Ended)
            return false;
    } else if (!input.getMouseButtonUp(0)) {
        return false;
    }
    // Tested before the start is recorded, so a touch beginning over the UI stores nothing.
    if (IsPointerOverGUI(pointer)) return false;
    if (touchMode) {
        const platform::Touch& touch = input.getTouch(0);
        const float now = static_cast<float>(engine.time().time());
        // Only remembers when and where the touch began; the answer comes in the frame it ends.
        if (touch.phase == platform::TouchPhase::Began) {
            _touchStartTime = now;
            _touchStartPosition = touch.position;
            return false;
        }
        const glm::vec2 moved = touch.position - _touchStartPosition;
        // Squared lengths avoid a root. With maxDist 10, a move of (6, 7) gives 85 < 100 and
        // passes, while (8, 8) gives 128 and fails. Both limits are exclusive.
        if (now < _touchStartTime + maxTime &&
            moved.x * moved.x + moved.y * moved.y < maxDist * maxDist) {
            point = toWorld(touch.position);
            return true;
        }
        return false;
    }
    point = toWorld(input.mousePosition());
    return true;
}

bool IsVisibleByMainCam(glm::vec3 worldPos, float screenSize) {
    const platform::Camera* camera = mainCamera.get();
    if (!camera) return false;
    const glm::vec3 v = camera->WorldToViewportPoint(worldPos);
    // Viewport coordinates run from 0 to 1 across the screen; points exactly on the edge count as
    // not visible.
    if (screenSize == 0) return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    const float s = screenSize;
    // The aspect in integer arithmetic, as the margins were tuned with it.
    const float k = platform::Screen::height > 0
                        ? static_cast<float>(platform::Screen::width / platform::Screen::height)
                        : 1.0f;
    // On a 2400 by 1080 screen k is 2, so a screenSize of 0.1 lets x run from -0.1 to 1.1 and y
    // from -0.2 to 1.2.
    return v.x > -s && v.x - s < 1 && v.y > -s * k && v.y - k * s < 1;
}

}  // namespace Common
