// A developers' battle scene whose cruiser drifts and turns, to watch pieces that break off a
// moving cruiser: the cruiser's root rides a kinematic body that keeps a steady motion.

#include "core/common_log.h"
#include "platform/node.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "scenes/main/main_parts.h"

namespace scenes::main {
namespace {

// Slow enough that the grid the player taps stays under the blocks for a minute of building.
constexpr glm::vec2 kDriftVelocity{0.3f, 0.1f};
constexpr float kDriftSpinDegrees = 2;

}  // namespace

void buildCruiserDrift(platform::Scene& scene) {
    platform::Node* ship = scene.find("BigShip");
    if (!ship) {
        Common::DebugLogError("No cruiser to set drifting");
        return;
    }
    auto* body = ship->addBehaviour<platform::RigidBody2D>();
    body->setBodyType(platform::BodyType::Kinematic);
    body->setGravityScale(0);
    body->setVelocity(kDriftVelocity);
    body->setAngularVelocity(kDriftSpinDegrees);
}

}  // namespace scenes::main
