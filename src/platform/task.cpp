/*
 * Runs coroutines as cooperative tasks. start takes over a coroutine's frame, gives it a slot and
 * runs it to its first wait; awaiting stores the wait in that slot, and resumeDue continues the
 * tasks whose wait is over. Finished slots are reused, and a generation number makes handles to
 * their former tasks stale.
 */
#include "platform/task.h"

#include "platform/task_scheduler.h"

namespace platform {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        // A Task owns its frame until release hands it to the scheduler.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

bool TaskHandle::isRunning() const {
    const TaskScheduler* s = TaskScheduler::current();
    return s && s->isRunning(*this);
}

void TaskHandle::stop() const {
    if (TaskScheduler* s = TaskScheduler::current()) s->stop(*this);
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    TaskScheduler::current()->suspend(h.promise().slot, std::move(request));
}

TaskScheduler::TaskScheduler(const Time& time) : time_(time) {}

TaskScheduler::~TaskScheduler() {
    for (Slot& s : slots_) {
        if (s.alive) s.handle.destroy();
    }
}

TaskHandle TaskScheduler::start(Task task) {
    auto handle = task.release();
    if (!handle) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.alive = true;
    slot.stopRequested = false;
    slot.wait = {};
    // Must be set before the first resume, because an await inside the task finds its slot through
    // the promise.
    handle.promise().slot = index;
    active_.push_back({index, slot.generation});
    ++running_;
    // Taken before resuming: the task may finish at once and raise the generation, and the handle
    // must then read as ended rather than match the slot's next task.
    const TaskHandle result{index, slot.generation};
    resume(index);
    return result;
}

void TaskScheduler::suspend(std::uint32_t index, WaitRequest&& request) {
    Slot& slot = slots_[index];
    // Lets resumeDue skip the task for the rest of this frame, so even a wait of zero seconds
    // lasts until a later frame.
    slot.suspendFrame = time_.frameCount();
    switch (request.kind) {
        case WaitKind::GameSeconds:
            slot.wakeAt = time_.time() + request.seconds;
            break;
        case WaitKind::RealSeconds:
            slot.wakeAt = time_.realTime() + request.seconds;
            break;
        default:
            break;
    }
    slot.wait = std::move(request);
}

bool TaskScheduler::isRunning(TaskHandle h) const {
    return h.generation != 0 && h.index < slots_.size() && slots_[h.index].alive &&
           slots_[h.index].generation == h.generation && !slots_[h.index].stopRequested;
}

void TaskScheduler::stop(TaskHandle h) {
    if (!isRunning(h)) return;
    Slot& slot = slots_[h.index];
    // A task that stops itself (directly or by deactivating its own node) is finished once
    // it has suspended; its frame cannot be destroyed while it runs.
    if (slot.executing) {
        slot.stopRequested = true;
        return;
    }
    finish(h.index);
}

bool TaskScheduler::due(const Slot& slot) const {
    switch (slot.wait.kind) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::GameSeconds:
            return time_.time() >= slot.wakeAt;
        case WaitKind::RealSeconds:
            return time_.realTime() >= slot.wakeAt;
        case WaitKind::Condition:
            return !slot.wait.condition || slot.wait.condition();
        case WaitKind::Task:
            // An empty handle or an already finished task counts as ended, so the wait is over.
            return !isRunning(slot.wait.task);
    }
    return true;
}

void TaskScheduler::resume(std::uint32_t index) {
    slots_[index].executing = true;
    slots_[index].wait.kind = WaitKind::None;
    const auto handle = slots_[index].handle;
    handle.resume();  // may start tasks and grow slots_: no references held across it
    Slot& slot = slots_[index];
    slot.executing = false;
    if (handle.done() || slot.stopRequested) finish(index);
}

void TaskScheduler::finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    const auto handle = slot.handle;
    slot.alive = false;
    slot.stopRequested = false;
    slot.wait = {};
    // Makes old handles stale. Zero is skipped on wrap-around because it marks an empty handle.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
    --running_;
    // Outside a pass, drop dead entries once they outnumber the live ones.
    if (!inPass_ && active_.size() > 2 * running_ + 16) dropEnded();
    // Comes last, when the slot is already free and the counts are right, so a destructor may
    // start or stop tasks. slot must not be used after it, since slots_ may have grown.
    handle.destroy();  // runs the locals' destructors, which may touch the scheduler
}

void TaskScheduler::dropEnded() {
    std::erase_if(active_, [this](TaskHandle h) { return !isRunning(h); });
}

void TaskScheduler::resumeDue() {
    const std::uint64_t frame = time_.frameCount();
    inPass_ = true;
    // Tasks started during the pass are appended and skipped: they suspended this frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a resumed task can start others and reallocate active_.
        const TaskHandle h = active_[i];
        const Slot& slot = slots_[h.index];
        if (!slot.alive || slot.generation != h.generation || slot.executing ||
            slot.suspendFrame >= frame) {
            continue;
        }
        if (due(slot)) resume(h.index);
    }
    inPass_ = false;
    if (active_.size() != running_) dropEnded();
}

}  // namespace platform
