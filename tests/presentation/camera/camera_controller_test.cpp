// The camera rig: the red zone around the core block, shakes, following the shuttle and
// gliding to a point, and the cruiser-mode pan and zoom by touch, wheel and middle button.

#include "presentation/camera/camera_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "../../cruiser/cruiser_fixture.h"
#include "combat/shuttle_ref.h"
#include "core/common_time.h"
#include "core/services/service.h"
#include "cruiser/mother_block.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"

namespace {

using cruiser_testing::CruiserTest;
using platform::Input;

// Drives a camera rig frame by frame with fed input and checks where the rig, the camera and the
// red overlay end up. The rig node carries position and depth, while the camera is its child, so
// panning, following and gliding move the rig and a shake moves the camera's local position.
// Manual control starts locked and opens when a glide arrives, which is why the drag and zoom
// tests unlock it first. Shuttle, mode and main camera are globals in Common, set per test and
// cleared in TearDown. Steps are a sixtieth of a second, and easing covers a tenth of the
// remaining distance per step.
constexpr glm::vec4 kRed{1, 0, 0, 0.8f};

// The members are public because the zoom table's lambdas reach the fixture through a plain
// CameraControllerTest reference, and a derived test class may not use protected members that way.
class CameraControllerTest : public CruiserTest {
  public:
    platform::Node* rig = nullptr;
    platform::Camera* camera = nullptr;
    platform::Image* overlay = nullptr;
    CameraController* controller = nullptr;
    MotherBlock* core = nullptr;
    platform::Ref<Entity> shuttle;

    void SetUp() override {
        // The base comes first: it prepares the engine and scene that the lines below build on.
        CruiserTest::SetUp();
        platform::Scene& s = engine.activeScene();
        rig = s.createNode("CameraRig");
        rig->setPosition({0, 0, -10});
        camera = rig->createChild("Main Camera")->addBehaviour<platform::Camera>();
        Common::mainCamera = camera;
        overlay = s.createNode("RedScreen")->addBehaviour<platform::Image>();
        overlay->color = kRed;
        controller = rig->addBehaviour<CameraController>();
        // Wired before the first frame, so the controller already has its overlay and the main
        // camera when it starts.
        controller->redScreenEffect = overlay;
        // The controller is both the service and the owner the service is tied to, so destroying
        // the rig also removes the service.
        services::Service<CameraShake>::install(*controller, *controller);
        core = add<MotherBlock>({100, 100});
        // Starts the behaviours, so tests begin with a running controller.
        frames(1);
    }
    // These are globals that outlive the fixture; a leftover shuttle or mode would change how the
    // next test's controller behaves.
    void TearDown() override {
        CruiserTest::TearDown();
        Common::mainCamera.reset();
        Common::myShip.reset();
        Common::IsLittleMode = false;
    }

    Input& input() { return engine.input(); }
    /// One frame with this frame's input fed first.
    void frameWith(const std::function<void(Input&)>& feed) {
        // Ends the previous input frame first, so that a press, release or wheel turn fed earlier
        // is not seen a second time.
        input().beginFrame();
        feed(input());
        frames(1);
    }
    void idle(int count) {
        for (int i = 0; i < count; ++i) frameWith([](Input&) {});
    }
    // The answer depends on the rig position and zoom at the moment of the call, so take an anchor
    // before the move it is compared with. The camera is orthographic, so the z passed in does not
    // affect x and y.
    glm::vec2 worldUnder(glm::vec2 screen) const {
        const glm::vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        return {w.x, w.y};
    }
    glm::vec2 rigAt() const { return {rig->position().x, rig->position().y}; }
    /// Arrives at a glide target where the rig already is: manual control from then on.
    void unlockPanning() {
        controller->GoToPoint(rigAt());
        // Arrival is noticed during a step, so the flag needs one frame. A failed ASSERT here
        // leaves only this helper, not the calling test.
        idle(1);
        ASSERT_TRUE(controller->canMoveCamera);
    }
    /// Two fingers that far apart, then the second moved to the new distance.
    void pinch(float from, float to) {
        frameWith([&](Input& in) {
            in.touchBegin(0, {100, 360});
            in.touchBegin(1, {100 + from, 360});
        });
        frameWith([&](Input& in) { in.touchMove(1, {100 + to, 360}); });
    }
    void releaseAll() {
        frameWith([](Input& in) {
            // Runs backwards so that removing a touch does not shift the ones still to be ended.
            for (int i = in.touchCount() - 1; i >= 0; --i) {
                in.touchEnd(in.getTouch(i).fingerId, in.getTouch(i).position);
            }
        });
    }
    /// A started shuttle entity that far from the core block, in shuttle mode.
    void flyShuttle(glm::vec3 offsetFromCore) {
        auto* ship = engine.activeScene().createNode("Shuttle")->addBehaviour<Entity>();
        ship->Player = true;
        ship->node()->setPosition(core->node()->position() + offsetFromCore);
        shuttle = ship;
        Common::myShip = ship;
        Common::IsLittleMode = true;
        // This frame starts the entity and already counts as one step at the given distance, which
        // the timing tests include in their sums.
        idle(1);
    }
};

// Compares by component, so the tolerance applies to x and y separately and not to the distance.
void expectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// --- red zone -----------------------------------------------------------------------------

TEST_F(CameraControllerTest, OverlayRampsInFromTwentyUnitsAndShowsAboveOneTwentieth) {
    // Alpha is the authored 0.8 times (distance - 20) / 2. At 20.1 that is 0.04, below the 0.05
    // needed to show the overlay; at 20.2 it is 0.08 and the overlay appears. At 10 it is 0.8 x -5
    // = -4, since nothing clamps the value.
    flyShuttle({0, 0, 0});
    const struct {
        float distance;
        float alpha;
        bool shown;
    } cases[] = {
        {10, -4.0f, false},                       // unclamped below the ramp
        {20, 0.0f, false},                        // the ramp starts here
        {20.1f, 0.04f, false},                    // still under the threshold
        {20.2f, 0.08f, true},  {22, 0.8f, true},  // the authored colour
        {24, 1.6f, true},                         // unclamped above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        shuttle->node()->setPosition(core->node()->position() + glm::vec3{0, c.distance, 0});
        idle(1);
        EXPECT_NEAR(overlay->color.a, c.alpha, 1e-3f);
        // The ramp touches alpha and leaves the colour alone.
        EXPECT_FLOAT_EQ(overlay->color.r, 1);
        EXPECT_EQ(overlay->node()->activeSelf(), c.shown);
    }
}

TEST_F(CameraControllerTest, ShuttleDiesAfterMoreThanFiveSecondsInTheRedZone) {
    flyShuttle({22, 0, 0});
    idle(294);  // 295 steps out there, counting the one that started it
    ASSERT_TRUE(shuttle);
    EXPECT_NEAR(controller->currentOutTime, 295.0f / 60, 1e-3f);
    // 305 steps are about 5.08 seconds, just past the limit, while the 295 before were about 4.92.
    idle(10);
    EXPECT_FALSE(shuttle);
}

TEST_F(CameraControllerTest, ComingBackInsideStartsTheCountdownAfresh) {
    flyShuttle({22, 0, 0});
    // With the step inside flyShuttle this is 240 steps, or 4 seconds, short of the limit.
    idle(239);
    shuttle->node()->setPosition(core->node()->position());
    idle(1);
    EXPECT_EQ(controller->currentOutTime, 0);
    EXPECT_FALSE(overlay->node()->activeSelf());
    shuttle->node()->setPosition(core->node()->position() + glm::vec3{22, 0, 0});
    // Another 4 seconds. Without the reset the total would be 8 and the shuttle would be gone.
    idle(240);
    EXPECT_TRUE(shuttle);
}

TEST_F(CameraControllerTest, NoRedZoneOutsideShuttleModeOrWhileTheShuttleIsOutOfPlay) {
    const struct {
        const char* name;
        std::function<void()> apply;
    } cases[] = {
        {"cruiser mode", [] { Common::IsLittleMode = false; }},
        {"shuttle dead, moved far down",
         [this] {
             // Moving along z keeps the distance in the plane at 30, still beyond the ramp, so the
             // controller has to look at depth to rule this shuttle out.
             shuttle->node()->setPosition(shuttle->node()->position() - glm::vec3{0, 0, 1000});
         }},
        {"no shuttle", [] { Common::myShip.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the shuttle and the mode again, which undoes what the previous case changed.
        flyShuttle({30, 0, 0});
        ASSERT_TRUE(overlay->node()->activeSelf());
        c.apply();
        // 400 steps are over 6 seconds, longer than the countdown, so a timer still running unseen
        // would kill the shuttle.
        idle(400);
        EXPECT_FALSE(overlay->node()->activeSelf());
        EXPECT_TRUE(shuttle);
        // The next case creates its own shuttle; the frame after this lets the old one go first.
        engine.destroy(shuttle->node());
        idle(1);
    }
}

// --- shake --------------------------------------------------------------------------------

TEST_F(CameraControllerTest, AWeakerOrShorterShakeNeverCutsTheRunningOne) {
    // The arguments are amplitude and duration, and each is raised independently. No frame runs in
    // this test, so the values are read before any fading.
    controller->Shake(1, 0.5f);
    controller->Shake(0.2f, 0.1f);
    EXPECT_EQ(controller->shakeAmp, 1);
    EXPECT_EQ(controller->startShakeAmp, 1);
    EXPECT_EQ(controller->shakeDur, 0.5f);
    EXPECT_EQ(controller->shakeStartDur, 0.5f);
    controller->Shake(0.2f, 2);  // longer: the duration grows, the amplitude stays
    EXPECT_EQ(controller->shakeAmp, 1);
    EXPECT_EQ(controller->shakeDur, 2);
    EXPECT_EQ(controller->shakeStartDur, 2);
}

TEST_F(CameraControllerTest, ShakeJitsTheCameraNotTheRigFadesAndRecentres) {
    const glm::vec3 rigBefore = rig->position();
    // A quarter of a second is 15 steps, and the amplitude falls linearly over them.
    controller->Shake(0.5f, 0.25f);
    float largest = 0;
    for (int i = 0; i < 7; ++i) {
        // Taken before the step, because the amplitude has already faded once the step is over; it
        // is the upper limit for that step's offset.
        const float amplitude = controller->shakeAmp;
        idle(1);
        const glm::vec3 offset = camera->node()->localPosition();
        EXPECT_LE(glm::length(offset), amplitude + 1e-6f);
        EXPECT_EQ(offset.z, 0);
        largest = std::max(largest, glm::length(offset));
    }
    // Without this, a camera that stayed still would pass the limit check above.
    EXPECT_GT(largest, 0);
    EXPECT_EQ(rig->position(), rigBefore);
    idle(1);  // 8 of 15 steps: about half the amplitude is left
    EXPECT_NEAR(controller->shakeAmp, 0.5f * 7 / 15, 1e-4f);
    idle(8);  // the last step, and one more for rounding of the remaining time
    EXPECT_EQ(controller->shakeDur, 0);
    EXPECT_EQ(camera->node()->localPosition(), glm::vec3(0, 0, 0));
}

TEST_F(CameraControllerTest, AShakeEndingExactlyOnAStepRecentresTheCamera) {
    // One fixed step long: the step that shows the shake also ends it, so the camera must be back
    // at the centre in that same step and not keep its last offset.
    controller->Shake(1, platform::engine().time().fixedDeltaTime());
    idle(1);
    EXPECT_EQ(controller->shakeDur, 0);
    EXPECT_EQ(camera->node()->localPosition(), glm::vec3(0, 0, 0));
    idle(5);
    EXPECT_EQ(camera->node()->localPosition(), glm::vec3(0, 0, 0));
}

TEST_F(CameraControllerTest, InSlowMotionTheShakeLastsRealTimeAndFadesWithIt) {
    // At a hundredth of normal speed, half a second of game time would take 50 real seconds, so a
    // shake measured in game time would overrun the check by far.
    Common::SetTimeScale(0.01f);
    controller->Shake(1, 0.5f);
    const double began = engine.time().realTime();
    double halfway = -1;
    // The 2 second bound ends the loop if the shake never finishes, and the time check below then
    // fails.
    while (controller->shakeDur > 0 && engine.time().realTime() - began < 2) {
        idle(1);
        // Takes the amplitude once, at the first frame past 0.25 seconds; the negative start value
        // marks it as not yet taken. A linear fade from 1 is at about 0.5 there.
        if (halfway < 0 && engine.time().realTime() - began >= 0.25) {
            halfway = controller->shakeAmp;
        }
    }
    EXPECT_NEAR(engine.time().realTime() - began, 0.5, 0.05);
    EXPECT_NEAR(halfway, 0.5, 0.1);
    EXPECT_EQ(camera->node()->localPosition(), glm::vec3(0, 0, 0));
}

TEST_F(CameraControllerTest, ADyingBlockShakesTheCameraByItsSize) {
    Block* block = add({50, 50}, {2, 1});
    idle(1);
    // The shake arrives during the call, so its values are read before a step can fade them. The
    // block is not handed the controller; it reaches it through shared state.
    block->Kill(true);
    EXPECT_NEAR(controller->shakeAmp, 0.14f, 1e-6f);
    EXPECT_NEAR(controller->shakeDur, 0.14f, 1e-6f);
    EXPECT_EQ(Common::cameraController, controller);

    engine.destroy(rig);
    idle(1);
    EXPECT_FALSE(Common::cameraController);
    EXPECT_FALSE(services::Service<CameraShake>::installed());  // gone with the rig
}

TEST_F(CameraControllerTest, BackgroundParticlesAdvanceWithEachPhysicsStep) {
    platform::Node* holder = engine.activeScene().createNode("Stars");
    holder->setActive(false);  // nothing else steps them
    auto* stars = holder->addBehaviour<platform::ParticleSystem>();
    auto* dust = holder->createChild("Dust")->addBehaviour<platform::ParticleSystem>();
    // Only the outer system is listed, so the child's time shows that advancing a system takes
    // those below it along. 30 steps make 0.5 seconds.
    controller->backGroundParticles = {stars};
    idle(30);
    EXPECT_NEAR(stars->time(), 0.5f, 1e-3f);
    EXPECT_NEAR(dust->time(), 0.5f, 1e-3f);
    EXPECT_GT(stars->particleCount(), 0);
}

// --- movement -----------------------------------------------------------------------------

TEST_F(CameraControllerTest, FollowingEasesTowardsTheShuttleKeepingDepthAndIgnoresGlides) {
    flyShuttle({0, 0, 0});
    // The shuttle stays registered but its mode is off, so the movement seen below comes from
    // followLittle.
    Common::IsLittleMode = false;
    const glm::vec2 start = rigAt();
    const glm::vec2 ship{shuttle->node()->position().x, shuttle->node()->position().y};
    controller->followLittle = true;
    controller->GoToPoint({-50, -50});
    idle(1);
    // A tenth of the way after one step. The remaining distance shrinks by a factor of 0.9 a step,
    // so after 121 steps practically nothing is left.
    expectNear(rigAt(), start + (ship - start) * 0.1f);
    EXPECT_EQ(rig->position().z, -10);
    idle(120);
    expectNear(rigAt(), ship, 1e-2f);
    // The glide is held back rather than dropped: its target is still pending, and since it never
    // arrives, manual control stays locked.
    EXPECT_TRUE(controller->IsMovingToPoint());
    EXPECT_FALSE(controller->canMoveCamera);
}

TEST_F(CameraControllerTest, GlideEasesToThePointAndArrivalUnlocksManualControl) {
    controller->GoToPoint({6, -2});
    EXPECT_TRUE(controller->IsMovingToPoint());
    idle(1);
    expectNear(rigAt(), {0.6f, -0.2f});
    EXPECT_FALSE(controller->canMoveCamera);
    idle(60);
    EXPECT_FALSE(controller->IsMovingToPoint());
    // forbiddenPoint stands for having no target.
    EXPECT_EQ(controller->TargetPoint(), controller->forbiddenPoint);
    EXPECT_TRUE(controller->canMoveCamera);
    // A glide ends once the squared distance is below 0.2, about 0.45 units, so the rig stops near
    // the point and not on it. From 6.3 units away that takes about 26 steps, well within the 60.
    EXPECT_LT(glm::distance(rigAt(), glm::vec2{6, -2}), std::sqrt(0.2f));
    EXPECT_EQ(rig->position().z, -10);
}

TEST_F(CameraControllerTest, NoPanOrZoomBeforeTheFirstGlideArrivesNorDuringAGlide) {
    // One go at each manual control: a finger drag, the wheel and a middle-button drag, each
    // released again so that the second call starts clean.
    const auto tryEverything = [this] {
        frameWith([](Input& in) { in.touchBegin(0, {400, 300}); });
        frameWith([](Input& in) { in.touchMove(0, {600, 500}); });
        frameWith([](Input& in) { in.touchEnd(0, {600, 500}); });
        frameWith([](Input& in) { in.mouseWheel(1); });
        frameWith([](Input& in) {
            in.mouseMove({100, 100});
            in.mouseButton(2, true);
        });
        frameWith([](Input& in) { in.mouseMove({300, 300}); });
        frameWith([](Input& in) { in.mouseButton(2, false); });
    };
    const glm::vec3 before = rig->position();
    tryEverything();
    EXPECT_EQ(rig->position(), before);
    EXPECT_EQ(camera->orthographicSize, 5);

    unlockPanning();
    // Far enough that one step cannot arrive, so starting a glide is seen to lock control that was
    // open before.
    controller->GoToPoint({1000, 0});
    idle(1);
    ASSERT_FALSE(controller->canMoveCamera);
    // This clears the target without an arrival, so control remains locked though nothing moves
    // the rig any more.
    controller->GoToPoint(controller->forbiddenPoint);  // stop the glide where it is
    const glm::vec3 stopped = rig->position();
    tryEverything();
    EXPECT_EQ(rig->position(), stopped);
    EXPECT_EQ(camera->orthographicSize, 5);
}

// --- drag ---------------------------------------------------------------------------------

TEST_F(CameraControllerTest, OneFingerDragKeepsTheAnchoredWorldPointUnderTheFinger) {
    unlockPanning();
    controller->panMargin = 1000;  // the pan limit has its own test
    // The screen centre, over the world origin: a drag may start there like anywhere else.
    const glm::vec2 anchor = worldUnder({640, 360});
    ASSERT_EQ(anchor, glm::vec2(0, 0));
    // A finger id other than 0 also shows that touches are followed by id and not by list
    // position.
    frameWith([](Input& in) { in.touchBegin(3, {640, 360}); });
    EXPECT_EQ(rigAt(), glm::vec2(0, 0));
    for (glm::vec2 finger : {glm::vec2{700, 400}, glm::vec2{100, 50}, glm::vec2{1200, 700}}) {
        frameWith([&](Input& in) { in.touchMove(3, finger); });
        // The anchor is a fixed world point and is not renewed between moves, so errors would add
        // up here if the drag worked from differences.
        expectNear(worldUnder(finger), anchor);
    }
    EXPECT_NE(rigAt(), glm::vec2(0, 0));
    frameWith([](Input& in) { in.touchEnd(3, {1200, 700}); });
    // Released means (0, 0), which is also the world point this drag held, so the value alone
    // cannot tell a drag from none.
    EXPECT_EQ(controller->mouseClickPos, glm::vec2(0, 0));

    // A new finger anchors where it lands: no jump, then it drags from there.
    const glm::vec2 rigBefore = rigAt();
    // Taken before the finger lands; since landing does not move the rig, it is still the point to
    // hold afterwards.
    const glm::vec2 second = worldUnder({200, 200});
    idle(1);
    frameWith([](Input& in) { in.touchBegin(4, {200, 200}); });
    EXPECT_EQ(rigAt(), rigBefore);
    frameWith([](Input& in) { in.touchMove(4, {260, 230}); });
    expectNear(worldUnder({260, 230}), second);
}

TEST_F(CameraControllerTest, TheFingerLeftAfterAPinchDragsFromWhereItIs) {
    unlockPanning();
    // 400 pixels apart. Both then move by (20, 10), which keeps that distance.
    frameWith([](Input& in) {
        in.touchBegin(0, {300, 300});
        in.touchBegin(1, {700, 300});
    });
    // Both move alike: the pinch does not change the zoom.
    frameWith([](Input& in) {
        in.touchMove(0, {320, 310});
        in.touchMove(1, {720, 310});
    });
    // Two fingers hold no drag anchor, so there is nothing stale to jump to when one lifts.
    EXPECT_EQ(controller->mouseClickPos, glm::vec2(0, 0));
    frameWith([](Input& in) { in.touchEnd(1, {720, 310}); });
    const glm::vec2 rigBefore = rigAt();
    // The first move after the pinch only sets a new anchor at (340, 320); dragging starts with
    // the move after it.
    frameWith([](Input& in) { in.touchMove(0, {340, 320}); });
    EXPECT_EQ(rigAt(), rigBefore);  // re-anchored, no jump
    const glm::vec2 anchor = worldUnder({340, 320});
    frameWith([](Input& in) { in.touchMove(0, {500, 100}); });
    expectNear(worldUnder({500, 100}), anchor);
    EXPECT_NE(rigAt(), rigBefore);
}

TEST_F(CameraControllerTest, NoTouchDragInShuttleMode) {
    // Unlocked first, so that shuttle mode is the one thing left to block the drag.
    unlockPanning();
    Common::IsLittleMode = true;
    frameWith([](Input& in) { in.touchBegin(0, {400, 300}); });
    frameWith([](Input& in) { in.touchMove(0, {600, 500}); });
    EXPECT_EQ(rigAt(), glm::vec2(0, 0));
}

TEST_F(CameraControllerTest, MiddleButtonDragsLikeAFingerUntilReleased) {
    unlockPanning();
    frameWith([](Input& in) {
        in.mouseMove({300, 200});
        in.mouseButton(2, true);
    });
    const glm::vec2 anchor = worldUnder({300, 200});
    // The press frame records the anchor and must not move the rig, although the pointer has just
    // jumped there.
    EXPECT_EQ(rigAt(), glm::vec2(0, 0));
    frameWith([](Input& in) { in.mouseMove({500, 260}); });
    expectNear(worldUnder({500, 260}), anchor);
    frameWith([](Input& in) { in.mouseButton(2, false); });
    EXPECT_EQ(controller->mouseClickPos, glm::vec2(0, 0));
    const glm::vec2 rigBefore = rigAt();
    frameWith([](Input& in) { in.mouseMove({900, 600}); });
    EXPECT_EQ(rigAt(), rigBefore);
}

// --- zoom ---------------------------------------------------------------------------------

TEST_F(CameraControllerTest, WheelAndPinchSetTheTargetWithinTheLimits) {
    // A wheel notch is worth 2 units and a pixel of finger distance half a unit, so 100 to 102
    // pixels takes 5 to 4. Targets are held between 0.5 and 12: 100 notches would give 5 - 200 and
    // end at 0.5.
    const struct {
        const char* name;
        std::function<void(CameraControllerTest&)> act;
        float target;
    } cases[] = {
        {"wheel forward", [](auto& t) { t.frameWith([](Input& in) { in.mouseWheel(1); }); }, 3},
        {"wheel back", [](auto& t) { t.frameWith([](Input& in) { in.mouseWheel(-1); }); }, 7},
        {"wheel far forward", [](auto& t) { t.frameWith([](Input& in) { in.mouseWheel(100); }); },
         0.5f},
        {"wheel far back", [](auto& t) { t.frameWith([](Input& in) { in.mouseWheel(-100); }); },
         12},
        {"fingers apart", [](auto& t) { t.pinch(100, 102); }, 4},
        {"fingers together", [](auto& t) { t.pinch(100, 98); }, 6},
        {"fingers far apart", [](auto& t) { t.pinch(10, 1200); }, 0.5f},
        {"fingers all the way together", [](auto& t) { t.pinch(1200, 1); }, 12},
    };
    unlockPanning();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Target and current size are both reset, because the previous case left them at its own
        // target.
        controller->targetZoomValue = 5;
        camera->orthographicSize = 5;
        c.act(*this);
        EXPECT_FLOAT_EQ(controller->targetZoomValue, c.target);
        // Exactly one easing step has acted: a wheel notch forward gives 5 - 2 x 0.1 = 4.8. The
        // first frame of a pinch changes nothing, as target and size are still equal then.
        EXPECT_FLOAT_EQ(camera->orthographicSize, 5 + (c.target - 5) * 0.1f);
        // The pinch cases reuse fingers 0 and 1, so these must be lifted before the next one
        // begins.
        releaseAll();
        idle(200);
        EXPECT_NEAR(camera->orthographicSize, c.target, 1e-3f);
        // Neither the wheel nor a pinch may pan the rig along the way.
        EXPECT_EQ(rigAt(), glm::vec2(0, 0));
    }
}

// --- left-button pan, the pan limit, recentre ----------------------------------------------

TEST_F(CameraControllerTest, TheLeftButtonPansLikeAFingerInCruiserModeOnly) {
    unlockPanning();
    // A wide margin keeps the pan limit out of the way, so the anchor can be followed exactly.
    controller->panMargin = 1000;
    input().setMousePresent(true);
    const auto stroke = [this](glm::vec2 from, glm::vec2 to) {
        frameWith([&](Input& in) {
            in.mouseMove(from);
            in.mouseButton(0, true);
        });
        frameWith([&](Input& in) { in.mouseMove(to); });
        frameWith([&](Input& in) { in.mouseButton(0, false); });
    };
    const glm::vec2 anchor = worldUnder({400, 300});
    frameWith([](Input& in) {
        in.mouseMove({400, 300});
        in.mouseButton(0, true);
    });
    frameWith([](Input& in) { in.mouseMove({520, 380}); });
    expectNear(worldUnder({520, 380}), anchor);
    frameWith([](Input& in) { in.mouseButton(0, false); });
    const glm::vec2 released = rigAt();
    EXPECT_NE(released, glm::vec2(0, 0));
    // With the button up, moving the pointer must leave the rig where it was released.
    frameWith([](Input& in) { in.mouseMove({900, 100}); });
    EXPECT_EQ(rigAt(), released);

    Common::IsLittleMode = true;
    // The same kind of stroke in shuttle mode, where the left button must not pan.
    stroke({400, 300}, {800, 600});
    EXPECT_EQ(rigAt(), released);
}

TEST_F(CameraControllerTest, PanningStopsAtTheMarginAroundTheCruiserAndRecentreGlidesHome) {
    // A second block makes the cruiser span cells 100 to 104 in x and one row in y, so the limits
    // differ per axis.
    add({104, 100});
    frames(1);
    unlockPanning();
    controller->panMargin = 3;
    const glm::vec2 cell = core::gridGeometry().cellSize;
    const glm::vec3 left = Common::CellToWorld(Vector2Int{100, 100});
    const glm::vec3 right = Common::CellToWorld(Vector2Int{104, 100});
    const glm::vec2 low{left.x - 3, left.y - 3};
    // CellToWorld gives a cell's left-down corner, so the far side needs one more cell size before
    // the margin is added. Both blocks share a row, so left.y serves for the height too.
    const glm::vec2 high{right.x + cell.x + 3, left.y + cell.y + 3};
    const auto strokes = [this](glm::vec2 from, glm::vec2 to) {
        // One stroke is limited by the screen: 680 of 720 pixels at size 5 is about 9.4 units.
        // Repeating it carries the rig to the limit, and the surplus strokes show that it stays
        // there.
        for (int i = 0; i < 12; ++i) {
            frameWith([&](Input& in) { in.touchBegin(0, from); });
            frameWith([&](Input& in) { in.touchMove(0, to); });
            frameWith([&](Input& in) { in.touchEnd(0, to); });
        }
    };
    // Dragging the world to the lower left takes the view up and right, as far as it may go.
    strokes({1200, 700}, {50, 20});
    expectNear(rigAt(), high);
    // The opposite strokes start from the upper limit and have to cross the whole permitted area.
    strokes({50, 20}, {1200, 700});
    expectNear(rigAt(), low);

    controller->Recentre();
    idle(200);
    // Home is the core block's cell at (100, 100). The tolerance is 0.5 because a glide already
    // counts as arrived about 0.45 units away.
    expectNear(rigAt(), {left.x, left.y}, 0.5f);
    EXPECT_TRUE(controller->canMoveCamera);
}

}  // namespace
