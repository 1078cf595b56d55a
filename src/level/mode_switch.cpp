/*
 * Switches play between the shuttle and the cruiser: swaps two sets of GUI nodes, turns camera
 * following on or off and ramps the time scale to 1 or 0.01. Both CommonStuff overloads end in
 * Common::ChangeMode, one toggling and one naming the mode. The camera point stored on the way to
 * the shuttle is the one restored on the way back.
 */
#include "core/common_time.h"
#include "level/common_modes.h"
#include "level/common_stuff.h"
#include "platform/node.h"
#include "presentation/camera/camera_controller.h"

namespace {

constexpr float kRampRealSeconds = 1;
constexpr int kRampSteps = 20;
constexpr float kShuttleTimeScale = 1;
constexpr float kCruiserTimeScale = 0.01f;

void showAll(const std::vector<platform::Ref<platform::Node>>& nodes, bool shown) {
    for (const auto& ref : nodes) {
        if (platform::Node* node = ref.get()) node->setActive(shown);
    }
}

}  // namespace

namespace Common {

void ChangeMode(std::optional<bool> shuttle, bool playSound) {
    // The flag is inverted once more below: preset it to the opposite of where the call ends.
    if (shuttle) IsLittleMode = !*shuttle;
    // Read before the flip: ChangeMode(true) presets the flag to false, so toCruiser is false and
    // the flag ends up true.
    const bool toCruiser = IsLittleMode;
    showAll(_LittleModeHideGUI, toCruiser);
    showAll(_LittleModeGUI, !toCruiser);

    if (CameraController* camera = cameraController.get()) {
        camera->followLittle = !toCruiser;
        if (toCruiser) {
            // Back to where the player left the cruiser view.
            camera->SetTargetPoint(beforeFollowPosition);
        } else if (camera->IsMovingToPoint()) {
            // A camera still travelling stores its destination, not the point it happens to be
            // passing.
            beforeFollowPosition = camera->TargetPoint();
        } else {
            const glm::vec3 here = camera->node()->position();
            beforeFollowPosition = {here.x, here.y};
        }
    }

    IsLittleMode = !IsLittleMode;
    LerpTime(kRampRealSeconds, kRampSteps, IsLittleMode ? kShuttleTimeScale : kCruiserTimeScale,
             playSound);
}

}  // namespace Common

void CommonStuff::ChangeMode() {
    Common::ChangeMode(std::nullopt, true);
}

void CommonStuff::ChangeMode(bool toShuttle) {
    Common::ChangeMode(toShuttle, true);
}
