#pragma once
// A running scene with the shuttle built from its default content at the origin, and the
// services of the level it needs standing in.

#include <gtest/gtest.h>

#include "../combat/entity_fixture.h"
#include "../support/service_double.h"
#include "combat/shuttle_ref.h"
#include "combat/turrets/gun.h"
#include "combat/turrets/turret_grades.h"
#include "core/services/camera_shake.h"
#include "core/services/game_statistics.h"
#include "platform/physics/layers.h"
#include "shuttle/my_ship.h"
#include "shuttle/shuttle_builder.h"

namespace shuttle_testing {

class ShuttleTest : public combat_testing::EntityTest {
  protected:
    QuietService<TurretGrades> quietGrades;
    QuietService<GameStatistics> quietStatistics;
    QuietService<CameraShake> quietShake;
    shuttle::ShuttleContent content;
    MyShip* ship = nullptr;
    std::unique_ptr<InstalledService<ShuttleState>> shuttleService;

    void SetUp() override {
        platform::Layers::reset();
        engine.time().setFixedDeltaTime(kFrame);
        combat_testing::EntityTest::SetUp();
        engine.time().setTimeScale(1);
    }
    void TearDown() override {
        shuttleService.reset();
        Common::myShip.reset();
        combat_testing::EntityTest::TearDown();
    }

    // A test that wants other values changes the content before this call. Until then the ship is
    // null.
    MyShip* build() {
        ship = shuttle::buildShuttle(engine.activeScene(), content, {0, 0, 0});
        shuttleService = std::make_unique<InstalledService<ShuttleState>>(*ship);
        Common::myShip = ship;
        // Two frames have run by the time the caller gets the ship.
        frames(2);
        return ship;
    }
};

}  // namespace shuttle_testing
