#pragma once
// Base of the game's behaviours. The engine calls the hooks in this order:
//
//   awake        once, when the node is first active in a running scene (or at once when the
//                behaviour is added to such a node); for a whole scene, in tree order after the
//                builder has finished
//   onEnable     right after awake, and whenever the behaviour becomes active and enabled again
//   start        once, before its first update (at the beginning of the next frame)
//   each frame:  fixedUpdate (zero or more physics steps, each followed by the contact,
//                trigger and collision hooks of that step) -> update -> timed tasks ->
//                lateUpdate -> end of frame (destruction, scene loads)
//   onDisable    when the node is deactivated or the behaviour disabled; deactivation (and
//                destruction) also stops the behaviour's timed tasks
//   onDestroy    once, at the end of the frame in which it was destroyed (only if awoken)
//
// Nodes are walked parent first, and behaviours of one node in the order they were added.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/task.h"

namespace platform {

class Node;
class Collider;
struct Collision;
class CloneMap;

class Behaviour : public Object {
  public:
    Behaviour() = default;
    ~Behaviour() override;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// The class name shown in logs and debug views.
    virtual std::string_view typeName() const { return "Behaviour"; }

    /// Starts a timed task; its first step runs before this call returns. An inactive
    /// behaviour cannot run tasks: the call logs a warning and returns an empty handle.
    TaskHandle startTask(Task task);
    void stopTask(TaskHandle handle);
    void stopAllTasks();

    /// Registers a handler for messages sent up the hierarchy (Node::sendMessageUpwards).
    void onMessage(std::string name, std::function<void()> handler);
    bool handleMessage(std::string_view name);

    /// Templates copy behaviours through this; the default cannot be copied.
    virtual std::unique_ptr<Behaviour> clone() const { return nullptr; }
    /// After a template copy: point references into the original tree at the copies.
    virtual void remapReferences(const CloneMap& /*map*/) {}

    // --- hooks -------------------------------------------------------------------------
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  protected:
    /// Copies authored state only; the copy belongs to no node and has no tasks or handlers.
    Behaviour(const Behaviour& other) : Object(), enabled_(other.enabled_) {}

  private:
    friend class Node;
    friend class Lifecycle;
    friend class Engine;

    Node* node_ = nullptr;
    std::vector<TaskHandle> tasks_;
    std::vector<std::pair<std::string, std::function<void()>>> messageHandlers_;
    std::size_t livePosition_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyRequested_ = false;
};

/// Gives a behaviour class template copies: `class Turret : public Cloneable<Turret> {...}`.
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Behaviour> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform
