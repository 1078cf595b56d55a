/*
 * Turns mouse and touch input into pointer events on UI nodes. Once per update process() matches
 * the input with one Pointer record per id, the mouse under -1 and touches under their finger id,
 * and drives it through press(), move() and release(). Each of these raycasts into a list of
 * targets, and press() and move() also update the hover. press() stores the nodes that will
 * receive the later events, and release() clears them. The system enabled last is the current one
 * and answers whether a pointer is over the UI.
 */
#include "platform/ui/event_system.h"

#include <glm/geometric.hpp>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

EventSystem* g_current = nullptr;

bool isAncestorOrSelf(const Node* ancestor, const Node* node) {
    for (const Node* n = node; n; n = n->parent()) {
        if (n == ancestor) return true;
    }
    return false;
}

}  // namespace

EventSystem* EventSystem::current() {
    return g_current;
}

void EventSystem::awake() {}

void EventSystem::onEnable() {
    g_current = this;
    // Looks up the current system when called instead of capturing this, so it follows a later
    // change of system.
    ui::pointerOverTest() = [](int pointerId) {
        EventSystem* es = EventSystem::current();
        return es && es->IsPointerOverUI(pointerId);
    };
}

void EventSystem::onDisable() {
    // A system that has since been replaced must not unregister its successor. The check also
    // makes the second call from onDestroy() harmless.
    if (g_current == this) {
        g_current = nullptr;
        ui::pointerOverTest() = nullptr;
    }
}

void EventSystem::onDestroy() {
    onDisable();
}

// Collects the targets once per frame number; an empty list is collected again on each call.
// Targets of the persistent scene are appended last, and as raycast() searches from the end, they
// are hit first.
void EventSystem::refreshTargets() {
    const std::uint64_t frame = engine().time().frameCount();
    if (frame == targetsFrame_ && !targets_.empty()) return;
    targetsFrame_ = frame;
    if (Node* n = node(); n && n->scene()) collectRaycastTargets(*n->scene(), targets_);
    // UI in the persistent scene (kept across loads) counts too.
    collectRaycastTargets(engine().persistentScene(), extra_);
    targets_.insert(targets_.end(), extra_.begin(), extra_.end());
}

Node* EventSystem::raycast(glm::vec2 p) {
    refreshTargets();
    for (std::size_t i = targets_.size(); i-- > 0;) {
        const RaycastTarget& t = targets_[i];
        // The list is made once a frame: skip what went away or was switched off since.
        Graphic* g = t.graphic.get();
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
        if (t.clipped &&
            (p.x < t.clipMin.x || p.y < t.clipMin.y || p.x > t.clipMax.x || p.y > t.clipMax.y)) {
            continue;
        }
        // The point takes the rect's own z, so depth does not decide the hit. A graphic without a
        // rect transform cannot be hit.
        const RectTransform* rt = g->rectTransform();
        if (rt && rt->containsWorldPoint({p.x, p.y, rt->node()->position().z})) return g->node();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    const Input& input = engine().input();
    if (pointerId < 0) {
        if (!input.mousePresent()) return false;
        // A frame number that does not occur forces a fresh list, so UI opened or closed earlier
        // in this frame is taken into account.
        targetsFrame_ = ~0ull;
        return raycast(input.mousePosition()) != nullptr;
    }
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.getTouch(i);
        if (t.fingerId == pointerId) {
            targetsFrame_ = ~0ull;
            return raycast(t.position) != nullptr;
        }
    }
    return false;
}

void EventSystem::update() {
    process();
}

// Moving from B to C, both children of A, exits B and enters C while A hears nothing. With a null
// hit there is no common ancestor, so all nodes up to the root are exited. pointerEnter changes
// between the two loops: exit handlers still see the old node, enter handlers the new one.
void EventSystem::hover(Pointer& p, Node* hit) {
    Node* old = p.data.pointerEnter.get();
    if (old == hit) return;
    // Exit from the old node up to (not including) the common ancestor, enter likewise.
    Node* common = nullptr;
    for (Node* n = hit; n && !common; n = n->parent()) {
        if (old && isAncestorOrSelf(n, old)) common = n;
    }
    for (Node* n = old; n && n != common; n = n->parent()) {
        forEachHandler<IPointerExitHandler>(
            n, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    }
    p.data.pointerEnter = hit;
    for (Node* n = hit; n && n != common; n = n->parent()) {
        forEachHandler<IPointerEnterHandler>(
            n, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
}

void EventSystem::press(Pointer& p, glm::vec2 position) {
    PointerEventData& d = p.data;
    d.delta = {0, 0};
    d.position = position;
    d.pressPosition = position;
    d.dragging = false;
    d.eligibleForClick = true;
    Node* hit = raycast(position);
    // Hover comes before the down event, so a touch, which has no earlier move, still enters a
    // node before pressing it.
    hover(p, hit);
    d.worldPosition = {position.x, position.y, 0};
    d.rawPointerPress = hit;
    Node* pressed = executeHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // A node that handles clicks but not the down event still has to be remembered, or release()
    // would have nothing to click.
    if (!pressed) pressed = findEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = pressed;
    // Looked up separately from the pressed node, so a button can take the press while another
    // node takes the drag.
    d.pointerDrag = findEventHandler<IDragHandler>(hit);
    p.down = true;
}

void EventSystem::move(Pointer& p, glm::vec2 position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    d.worldPosition = {position.x, position.y, 0};
    Node* hit = raycast(position);
    hover(p, hit);
    if (!p.down) return;
    Node* drag = d.pointerDrag.get();
    // Distance is measured from the press position, so slow movement adds up: with a threshold of
    // 10, three moves of 4 pixels in one direction start the drag on the third.
    if (drag && !d.dragging && glm::length(position - d.pressPosition) >= dragThreshold) {
        forEachHandler<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag taken by another node ends the press: no click.
        if (Node* press = d.pointerPress.get(); press && press != drag) {
            // Tells the pressed node now, since release() will no longer find it; a button would
            // otherwise keep its pressed colour. A slider is both pressed and dragged node, so its
            // press goes on.
            forEachHandler<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
        }
    }
    // Also runs in the move that began the drag, so OnBeginDrag is followed at once by the first
    // OnDrag. The node is read again because a handler may have changed it.
    if (d.dragging && (d.delta.x != 0 || d.delta.y != 0)) {
        if (Node* dn = d.pointerDrag.get()) {
            forEachHandler<IDragHandler>(dn, [&](IDragHandler& h) { h.OnDrag(d); });
        }
    }
}

// Sends up before click, and the end of a drag last. A click needs the click handler under the
// pointer to be the pressed node: sliding off a button before letting go gives none, while ending
// on a child that leads to the same handler counts.
void EventSystem::release(Pointer& p, bool cancelled) {
    PointerEventData& d = p.data;
    Node* hit = raycast(d.position);
    if (Node* press = d.pointerPress.get()) {
        if (cancelled) {
            executeHierarchy<ICancelHandler>(press, [&](ICancelHandler& h) { h.OnCancel(d); });
        }
        forEachHandler<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        if (!cancelled && d.eligibleForClick &&
            findEventHandler<IPointerClickHandler>(hit) == press) {
            const double now = engine().time().realTime();
            // Clicks by one pointer less than 0.3 s of real time apart add up: a first click at
            // 10.0 s, then 10.2 s and 10.6 s, count 1, 2, 1.
            d.clickCount = now - d.clickTime < 0.3 ? d.clickCount + 1 : 1;
            d.clickTime = now;
            forEachHandler<IPointerClickHandler>(
                press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
    }
    if (d.dragging) {
        if (Node* dn = d.pointerDrag.get()) {
            forEachHandler<IEndDragHandler>(dn, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        }
    }
    // The mouse record lives on between presses, so what belongs to this press must be cleared
    // here.
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    p.down = false;
}

void EventSystem::process() {
    Input& input = engine().input();
    // Pointers not marked again below have vanished from the input and are dealt with at the end.
    for (auto& [id, p] : pointers_) p.seen = false;
    if (input.mousePresent()) {
        Pointer& m = pointers_[-1];
        m.seen = true;
        m.data.pointerId = -1;
        const glm::vec2 pos = input.mousePosition();
        if (input.getMouseButtonDown(0) && !m.down) {
            // Brings hover and position up to date first when the mouse moved and was pressed in
            // the same frame.
            if (pos != m.data.position) move(m, pos);
            press(m, pos);
        } else if (pos != m.data.position || !m.data.pointerEnter) {
            // Also runs for a resting mouse that is over nothing, so UI appearing beneath it gets
            // its enter event.
            move(m, pos);
        }
        // Coming after the press, this handles a button pressed and let go within one frame as a
        // full click. Testing the held state too ends a press whose up event was missed.
        if (m.down && (input.getMouseButtonUp(0) || !input.getMouseButton(0))) release(m, false);
        const float wheel = input.getAxis("Mouse ScrollWheel");
        if (wheel != 0) {
            m.data.scrollDelta = wheel;
            executeHierarchy<IScrollHandler>(m.data.pointerEnter.get(),
                                             [&](IScrollHandler& h) { h.OnScroll(m.data); });
        }
    }
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch t = input.getTouch(i);
        Pointer& p = pointers_[t.fingerId];
        p.seen = true;
        p.data.pointerId = t.fingerId;
        switch (t.phase) {
            case TouchPhase::Began:
                press(p, t.position);
                break;
            case TouchPhase::Moved:
                // A touch first seen while moving is pressed where it came from: at x 110 with a
                // delta of 10 the press lands at 100, so the drag distance includes this movement.
                if (!p.down) press(p, t.position - t.deltaPosition);
                move(p, t.position);
                break;
            case TouchPhase::Stationary:
                if (!p.down) press(p, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A touch first seen at its end still gets a press, so a very short tap can click.
                if (!p.down) press(p, t.position);
                // release() raycasts at the stored position, so that has to be the final one.
                if (t.position != p.data.position) move(p, t.position);
                release(p, t.phase == TouchPhase::Canceled);
                // A lifted finger is over nothing; without the exit events a control would stay
                // highlighted.
                hover(p, nullptr);
                break;
        }
    }
    // Touches that vanished without an end: release them.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // The id test spares the mouse, whose record must survive. Touches that ended normally are
        // erased here one pass later, already released and with no hover left.
        if (!it->second.seen && it->first >= 0) {
            // Released as cancelled, so a lost touch does not click.
            if (it->second.down) release(it->second, true);
            hover(it->second, nullptr);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
