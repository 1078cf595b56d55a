#pragma once
// UI events: the pointer event data and the handler interfaces a behaviour implements to
// receive them, and event lists (callbacks invoked in order, like authored button events).

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/object.h"

namespace platform {

class Node;

/// Callbacks invoked in the order they were added.
template <class... Args>
class EventListOf {
  public:
    using Callback = std::function<void(Args...)>;
    void AddListener(Callback callback) { listeners_.push_back(std::move(callback)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(Args... args) const {
        // A copy: a listener may change the list.
        const std::vector<Callback> copy = listeners_;
        for (const Callback& c : copy) {
            if (c) c(args...);
        }
    }
    std::size_t GetPersistentEventCount() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

  private:
    std::vector<Callback> listeners_;
};
using EventList = EventListOf<>;

struct PointerEventData {
    /// A touch's finger id, or -1 for the mouse's primary button.
    int pointerId = -1;
    glm::vec2 position{0, 0};  // screen pixels, y up
    glm::vec2 delta{0, 0};
    glm::vec2 pressPosition{0, 0};
    float scrollDelta = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;
    Ref<Node> pointerEnter;     // the topmost UI node under the pointer
    Ref<Node> pointerPress;     // the node that received the press
    Ref<Node> rawPointerPress;  // what was hit when pressed
    Ref<Node> pointerDrag;      // the node that receives drag events
    /// The world point of the hit under the pointer (UI world: screen pixels).
    glm::vec3 worldPosition{0, 0, 0};
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
/// A touch cancelled by the system (the press ends without a click).
struct ICancelHandler {
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace platform
