#pragma once
// Runs the timed tasks of one engine. Slots are reused; handles carry a generation.

#include <cstdint>
#include <vector>

#include "platform/task.h"
#include "platform/time.h"

namespace platform {

class TaskScheduler {
  public:
    explicit TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// Takes the task and runs its first step at once.
    TaskHandle start(Task task);
    void stop(TaskHandle handle);
    bool isRunning(TaskHandle handle) const;
    /// One pass per frame: resumes every task whose wait is over.
    void resumeDue();
    std::size_t runningCount() const { return running_; }

    /// The scheduler of the current engine (used by waits and handles).
    static TaskScheduler* current() { return current_; }
    static void setCurrent(TaskScheduler* scheduler) { current_ = scheduler; }

    void suspend(std::uint32_t slot, WaitRequest&& request);

  private:
    struct Slot {
        std::coroutine_handle<Task::promise_type> handle;
        std::uint32_t generation = 1;
        bool alive = false;
        bool executing = false;
        bool stopRequested = false;
        WaitRequest wait;
        double wakeAt = 0;
        std::uint64_t suspendFrame = 0;
    };

    bool due(const Slot& slot) const;
    void resume(std::uint32_t index);
    void finish(std::uint32_t index);
    void dropEnded();

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    // Start order of the running tasks; entries of ended tasks are dropped after each pass.
    std::vector<TaskHandle> active_;
    std::size_t running_ = 0;
    bool inPass_ = false;
    static inline TaskScheduler* current_ = nullptr;
};

}  // namespace platform
