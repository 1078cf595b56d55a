/*
 * Connects a behaviour to its node and engine: enabling is reported to the engine, timed tasks run
 * in the engine's scheduler, and named messages go to registered handlers. The behaviour keeps
 * handles to the tasks it started so that it can stop them together, at the latest on destruction.
 */
#include "platform/behaviour.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"

namespace platform {

Behaviour::~Behaviour() {
    stopAllTasks();
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored in any case, but the engine is told only when the node is active in a
    // live scene.
    if (node_ && node_->scene() && node_->scene()->isLive() && node_->activeInHierarchy()) {
        node_->scene()->engine().behaviourEnabledChanged(this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    // This is not the flag setEnabled writes, so the two can differ, for example on an inactive
    // node.
    return enableCalled_;
}

TaskHandle Behaviour::startTask(Task task) {
    if (!node_ || !node_->activeInHierarchy() || !node_->scene() || !node_->scene()->isLive() ||
        !Engine::exists()) {
        Log::warning(std::string("A timed task cannot start on the inactive ") +
                     std::string(typeName()) + (node_ ? " of " + node_->name() : ""));
        return {};
    }
    // Forget handles of tasks that have ended, so the list stays short.
    std::erase_if(tasks_, [](const TaskHandle& h) { return !h.isRunning(); });
    const TaskHandle handle = engine().tasks().start(std::move(task));
    // A task that is no longer running when start returns needs no handle.
    if (handle.isRunning()) tasks_.push_back(handle);
    return handle;
}

void Behaviour::stopTask(TaskHandle handle) {
    if (Engine::exists()) engine().tasks().stop(handle);
}

void Behaviour::stopAllTasks() {
    if (tasks_.empty() || !Engine::exists()) {
        tasks_.clear();
        return;
    }
    // Stopping destroys coroutine frames, whose locals may start or stop other tasks.
    auto handles = std::move(tasks_);
    tasks_.clear();
    // Looping over the local list keeps the iteration valid even if a destroyed frame changes
    // tasks_.
    for (const TaskHandle& h : handles) engine().tasks().stop(h);
}

void Behaviour::onMessage(std::string name, std::function<void()> handler) {
    messageHandlers_.emplace_back(std::move(name), std::move(handler));
}

bool Behaviour::handleMessage(std::string_view name) {
    bool handled = false;
    // Indexing and rereading the size survive reallocation when a handler registers another; one
    // added under the same name runs in this same pass.
    for (std::size_t i = 0; i < messageHandlers_.size(); ++i) {
        if (messageHandlers_[i].first == name) {
            auto handler = messageHandlers_[i].second;  // it may register more handlers
            handler();
            handled = true;
        }
    }
    return handled;
}

}  // namespace platform
