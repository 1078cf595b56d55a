/*
 * Lets code attach callbacks to a node's pointer events without a behaviour class for each
 * reaction. Both types implement handler interfaces, so event dispatch finds them by casting a
 * behaviour to the interface it needs. EventTrigger sends its handler calls through one routine
 * that looks up the callbacks for that kind, while DragTrigger holds one replaceable callback per
 * drag stage. Event data travels by reference, so what one callback changes the next one sees.
 */
#pragma once
// Authored reactions to pointer events: one event list per event kind.

#include <map>

#include "platform/behaviour.h"
#include "platform/ui/events.h"

namespace platform {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Cancel,
    BeginDrag,
    Drag,
    EndDrag
};

class EventTrigger : public Cloneable<EventTrigger>,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public ICancelHandler {
  public:
    std::string_view typeName() const override { return "EventTrigger"; }
    using Callback = std::function<void(PointerEventData&)>;

    // Callbacks of one kind run in the order added, and one added twice runs twice. Pass a
    // non-empty function, since fire calls it without a check.
    void add(EventTriggerType type, Callback callback) {
        entries_[type].push_back(std::move(callback));
    }
    void clear() { entries_.clear(); }

    void OnPointerEnter(PointerEventData& e) override { fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { fire(EventTriggerType::PointerClick, e); }
    void OnCancel(PointerEventData& e) override { fire(EventTriggerType::Cancel, e); }

    EventTrigger() = default;
    // The handler interfaces hold no state, so they start fresh and the lists are copied. The
    // clone can then change its lists separately, but a pointer captured by a callback still leads
    // to the same object as before.
    EventTrigger(const EventTrigger& o)
        : Cloneable<EventTrigger>(o),
          IPointerEnterHandler(),
          IPointerExitHandler(),
          IPointerDownHandler(),
          IPointerUpHandler(),
          IPointerClickHandler(),
          ICancelHandler(),
          entries_(o.entries_) {}

  protected:
    void fire(EventTriggerType type, PointerEventData& e) {
        auto it = entries_.find(type);
        if (it == entries_.end()) return;
        // A callback may add to or clear the lists while they run. The copy keeps this loop valid,
        // and such changes count from the next event.
        const auto copy = it->second;
        for (const Callback& c : copy) c(e);
    }

  private:
    std::map<EventTriggerType, std::vector<Callback>> entries_;
};

/// The same for the drag events (a separate behaviour: a drag handler also takes the press
/// away from buttons below it).
class DragTrigger : public Cloneable<DragTrigger>,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
  public:
    std::string_view typeName() const override { return "DragTrigger"; }
    std::function<void(PointerEventData&)> onBeginDrag, onDrag, onEndDrag;
    void OnBeginDrag(PointerEventData& e) override {
        if (onBeginDrag) onBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override {
        if (onDrag) onDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        if (onEndDrag) onEndDrag(e);
    }

    DragTrigger() = default;
    DragTrigger(const DragTrigger& o)
        : Cloneable<DragTrigger>(o),
          IBeginDragHandler(),
          IDragHandler(),
          IEndDragHandler(),
          onBeginDrag(o.onBeginDrag),
          onDrag(o.onDrag),
          onEndDrag(o.onEndDrag) {}
};

}  // namespace platform
