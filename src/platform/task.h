#pragma once
// Timed tasks: C++20 coroutines started on a behaviour.
//
//   platform::Task Blinker::blink() {
//       for (;;) { toggle(); co_await platform::wait::seconds(0.5f); }
//   }
//   handle = startTask(blink());
//
// The first step runs inside startTask(). Waits are resumed once per frame, after every
// behaviour's update(). A task ends when its body returns, when stopped through its handle,
// or when its behaviour's node is destroyed or deactivated.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace platform {

class TaskScheduler;

/// Handle of a started task; stays valid (and reads "not running") after the task ends.
struct TaskHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool isRunning() const;
    void stop() const;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const TaskHandle&) const = default;
};

/// What a timed task waits for between steps.
enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, Frame, Condition, Task };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> condition;
    TaskHandle task;
};

/// The coroutine type of timed tasks. Move-only; handed to Behaviour::startTask.
class Task {
  public:
    struct promise_type {
        std::uint32_t slot = UINT32_MAX;
        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    /// Gives up ownership of the coroutine frame (to the scheduler).
    std::coroutine_handle<promise_type> release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

  private:
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// The waits a timed task can co_await.
namespace wait {
/// Seconds of game (scaled) time; stands still while the time scale is 0.
inline detail::WaitAwaiter seconds(double s) {
    return {{WaitKind::GameSeconds, s, {}, {}}};
}
/// Seconds of real (unscaled) time.
inline detail::WaitAwaiter realSeconds(double s) {
    return {{WaitKind::RealSeconds, s, {}, {}}};
}
/// Until the next frame.
inline detail::WaitAwaiter frame() {
    return {{WaitKind::Frame, 0, {}, {}}};
}
/// Until the condition holds; tested once per frame.
inline detail::WaitAwaiter until(std::function<bool()> condition) {
    return {{WaitKind::Condition, 0, std::move(condition), {}}};
}
/// Until another task has ended.
inline detail::WaitAwaiter task(TaskHandle other) {
    return {{WaitKind::Task, 0, {}, other}};
}
}  // namespace wait

}  // namespace platform
