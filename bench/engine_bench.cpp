// Frame cost of the engine core: many behaviours ticking, and many timed tasks resuming.

#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

// Every frame advances game time by the same sixtieth of a second, so the tasks' waits depend on
// the number of frames and not on real time.
constexpr float kFrame = 1.0f / 60.0f;

// The lightest real behaviour: touches its node once per frame.
class Spinner : public platform::Behaviour {
  public:
    void update() override { node()->setLocalRotation(node()->localRotation() + 1); }
};

// Adds nothing to a frame itself; it only gives the tasks an owner, so the task benchmarks measure
// tasks and not updates.
class Idle : public platform::Behaviour {};

// The counter is taken by reference and used at every resume, so it must stay alive as long as the
// task can run. The loop has no end: 10,000 tasks stay waiting throughout.
platform::Task waitFrames(int& resumes) {
    for (;;) {
        ++resumes;
        co_await platform::wait::frame();
    }
}

// At 60 frames a second this wait comes due about once in 60,000 frames, so nearly every frame
// only finds the task still waiting.
platform::Task waitSeconds() {
    for (;;) co_await platform::wait::seconds(1000);
}

void FrameWith10kBehaviours(benchmark::State& state) {
    platform::Engine engine;
    engine.startScene("Bench", [](platform::Scene& s) {
        platform::Node* root = s.createNode("Root");
        for (int i = 0; i < 10000; ++i) root->createChild("N")->addBehaviour<Spinner>();
    });
    // One frame runs before the timing, which keeps first-frame work out of the measured loop.
    engine.frame(kFrame);
    for (auto _ : state) engine.frame(kFrame);
    state.SetLabel("10,000 nodes, one behaviour each");
}
BENCHMARK(FrameWith10kBehaviours)->Unit(benchmark::kMicrosecond);

void Resume10kTasksEveryFrame(benchmark::State& state) {
    platform::Engine engine;
    int resumes = 0;
    engine.startScene("Bench",
                      [](platform::Scene& s) { s.createNode("Host")->addBehaviour<Idle>(); });
    auto* host = engine.activeScene().find("Host")->getBehaviour<Idle>();
    for (int i = 0; i < 10000; ++i) host->startTask(waitFrames(resumes));
    engine.frame(kFrame);
    for (auto _ : state) engine.frame(kFrame);
    state.SetLabel("10,000 tasks each waiting one frame");
}
BENCHMARK(Resume10kTasksEveryFrame)->Unit(benchmark::kMicrosecond);

void Check10kSleepingTasks(benchmark::State& state) {
    platform::Engine engine;
    engine.startScene("Bench",
                      [](platform::Scene& s) { s.createNode("Host")->addBehaviour<Idle>(); });
    auto* host = engine.activeScene().find("Host")->getBehaviour<Idle>();
    for (int i = 0; i < 10000; ++i) host->startTask(waitSeconds());
    engine.frame(kFrame);
    for (auto _ : state) engine.frame(kFrame);
    state.SetLabel("10,000 tasks waiting game seconds");
}
BENCHMARK(Check10kSleepingTasks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
