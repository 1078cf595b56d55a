#pragma once
// Turns the engine's input (mouse and touches) into UI events on the topmost UI graphic under
// each pointer: enter and exit, down, up, click, cancel, begin drag, drag, end drag, scroll.
// Events go to the nearest node, from the hit upwards, with a behaviour that handles them.
// While it is live it answers the pointer-over-UI test.

#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/node.h"
#include "platform/ui/events.h"

namespace platform {

class Graphic;
class Scene;

/// One hit-testable graphic in drawing order, with its clip in screen pixels.
struct RaycastTarget {
    Ref<Graphic> graphic;
    bool clipped;
    glm::vec2 clipMin;
    glm::vec2 clipMax;
};

/// Every hit-testable graphic of the scene's canvases, back to front.
void collectRaycastTargets(Scene& scene, std::vector<RaycastTarget>& out);

class EventSystem : public Cloneable<EventSystem> {
  public:
    std::string_view typeName() const override { return "EventSystem"; }

    /// Pixels a pointer moves before a press becomes a drag.
    float dragThreshold = 10;

    static EventSystem* current();
    /// The topmost UI node under a screen point (null when none).
    Node* raycast(glm::vec2 screenPoint);
    bool IsPointerOverUI(int pointerId);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    /// Processes the input of this frame (update() calls it; tests may too).
    void process();

  private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        bool seen = false;
    };
    void press(Pointer& p, glm::vec2 position);
    void move(Pointer& p, glm::vec2 position);
    void release(Pointer& p, bool cancelled);
    void hover(Pointer& p, Node* hit);
    void refreshTargets();

    std::map<int, Pointer> pointers_;
    std::vector<RaycastTarget> targets_;
    std::vector<RaycastTarget> extra_;
    std::uint64_t targetsFrame_ = ~0ull;
};

/// The nearest node from node upwards with an enabled behaviour of the handler type.
template <class Handler>
Node* findEventHandler(Node* node) {
    for (Node* n = node; n; n = n->parent()) {
        for (const auto& b : n->behaviours()) {
            if (b->isActiveAndEnabled() && dynamic_cast<Handler*>(b.get())) return n;
        }
    }
    return nullptr;
}

/// Calls fn(handler) on every enabled behaviour of node that implements Handler.
template <class Handler, class Fn>
void forEachHandler(Node* node, Fn fn) {
    if (!node) return;
    // Handlers may add or remove behaviours: collect first.
    std::vector<Ref<Behaviour>> list;
    for (const auto& b : node->behaviours()) {
        if (b->isActiveAndEnabled() && dynamic_cast<Handler*>(b.get())) list.emplace_back(b.get());
    }
    for (const Ref<Behaviour>& r : list) {
        if (Behaviour* b = r.get()) {
            if (b->isActiveAndEnabled()) fn(*dynamic_cast<Handler*>(b));
        }
    }
}

/// Sends an event to the nearest handler from node upwards; returns the node that took it.
template <class Handler, class Fn>
Node* executeHierarchy(Node* node, Fn fn) {
    Node* target = findEventHandler<Handler>(node);
    forEachHandler<Handler>(target, fn);
    return target;
}

}  // namespace platform
