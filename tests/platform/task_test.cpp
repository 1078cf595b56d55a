/*
 * Runs coroutine tasks on a behaviour and checks when they start, resume and end. The fixture puts
 * one Runner into the scene; a test hands it a coroutine through startTask, steps the engine with
 * frames and reads locals that the coroutine changes. Those locals are held by reference, so a
 * task must not be resumed once they are gone. Besides finishing by itself, a task can be ended
 * through its handle or by its node being deactivated or destroyed.
 */
#include <vector>

#include "engine_fixture.h"

namespace platform {
namespace {

// Adds nothing to Behaviour; the tests only need something that can own tasks.
class Runner : public Behaviour {};

class TaskTest : public testing::EngineTest {
  protected:
    Runner* runner = nullptr;
    void SetUp() override {
        scene([this](Scene& s) { runner = s.createNode("Runner")->addBehaviour<Runner>(); });
    }
};

// Counts before it waits, so the total is one for the start plus one for each frame resumed. It
// has no end of its own and runs until stopped.
Task countFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await wait::frame();
    }
}

TEST_F(TaskTest, FirstStepRunsInsideTheStartCallThenOncePerFrame) {
    int counter = 0;
    const TaskHandle h = runner->startTask(countFrames(counter));
    // startTask runs the body up to its first wait before returning, hence 1 with no frame passed;
    // three frames make 4.
    EXPECT_EQ(counter, 1);
    frames(3);
    EXPECT_EQ(counter, 4);
    h.stop();
    frames(2);
    EXPECT_EQ(counter, 4);
    EXPECT_FALSE(h.isRunning());
}

Task waitGame(double seconds, bool& done) {
    co_await wait::seconds(seconds);
    done = true;
}

Task waitReal(double seconds, bool& done) {
    co_await wait::realSeconds(seconds);
    done = true;
}

TEST_F(TaskTest, GameWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    bool game = false, real = false;
    runner->startTask(waitGame(0.1, game));
    runner->startTask(waitReal(0.1, real));
    engine.time().setTimeScale(0);
    frames(10);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    engine.time().setTimeScale(1);
    // Six frames make about 0.1 s at 60 a second, and the seventh leaves room for rounding.
    // Nothing of the wait was used up during the ten frames at scale zero.
    frames(7);
    EXPECT_TRUE(game);
}

TEST_F(TaskTest, ConditionAndTaskWaits) {
    bool flag = false, afterFlag = false, afterOther = false;
    // The closure is kept in a named local because a coroutine lambda reaches its captures through
    // the closure object, which must outlive the last resume.
    auto waitFlag = [&]() -> Task {
        co_await wait::until([&] { return flag; });
        afterFlag = true;
    };
    const TaskHandle first = runner->startTask(waitFlag());
    auto waitOther = [&]() -> Task {
        co_await wait::task(first);
        afterOther = true;
    };
    runner->startTask(waitOther());
    frames(3);
    EXPECT_FALSE(afterFlag);
    flag = true;
    frames(1);
    EXPECT_TRUE(afterFlag);
    // The waiting task is allowed one more frame to notice that the first has finished.
    frames(1);
    EXPECT_TRUE(afterOther);
}

TEST_F(TaskTest, TasksDieWithTheirNodesDeactivationOrDestruction) {
    int a = 0, b = 0;
    Runner* other = engine.activeScene().createNode("Other")->addBehaviour<Runner>();
    runner->startTask(countFrames(a));
    other->startTask(countFrames(b));
    runner->node()->setActive(false);
    engine.destroy(other->node());
    frames(3);
    // Deactivated before any frame ran, so only the count made at the start remains.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);  // destruction waits for the end of the frame
    runner->node()->setActive(true);
    frames(2);
    EXPECT_EQ(a, 1);  // reactivation does not revive a stopped task
}

TEST_F(TaskTest, DisablingTheBehaviourAloneKeepsItsTasks) {
    int a = 0;
    runner->startTask(countFrames(a));
    runner->setEnabled(false);
    frames(2);
    EXPECT_EQ(a, 3);
}

TEST_F(TaskTest, ATaskThatDeactivatesItsOwnNodeEndsCleanly) {
    int after = 0;
    auto selfStop = [&]() -> Task {
        co_await wait::frame();
        // The node goes inactive while its own task is executing. The body still runs on to the
        // next wait, and is never resumed from there.
        runner->node()->setActive(false);
        co_await wait::frame();
        ++after;
    };
    const TaskHandle h = runner->startTask(selfStop());
    frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(h.isRunning());
}

TEST_F(TaskTest, InactiveBehavioursCannotStartTasks) {
    int a = 0;
    runner->node()->setActive(false);
    EXPECT_FALSE(runner->startTask(countFrames(a)));
    // The body did not run at all: a coroutine that is refused never reaches its first step.
    EXPECT_EQ(a, 0);
}

}  // namespace
}  // namespace platform
