/*
 * Carries one hangar entry's handle between its column, the sockets and the two drop zones. The
 * pointer handlers and the socket, zone and return methods set a goal in the shared state, and
 * update() then eases the handle towards it. A world goal lives in targetPosition; when that is
 * kNoTarget, the handle eases in anchored coordinates towards startPosition instead. While
 * dragging, the zone flags and the closest socket are worked out again as the handle moves, and
 * endDrag() reads them to decide where it settles. startStep() has to run before the rest, so
 * dragging and warping call it themselves.
 */
#include "shuttle/hangar/drag_n_dropper.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/common_log.h"
#include "core/common_state.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "shuttle/hangar/edit_menu.h"
#include "shuttle/hangar/shuttle_menu.h"

namespace Items {
namespace {

// Marks the absence of a world goal, so a goal at exactly the world origin would read as none.
constexpr glm::vec3 kNoTarget{0, 0, 0};

// Works per axis over all four corners, so their order does not matter; for a rotated rectangle
// the result is its bounding box.
glm::vec2 minCorner(const std::array<glm::vec3, 4>& c) {
    return glm::min(glm::min(glm::vec2(c[0]), glm::vec2(c[1])),
                    glm::min(glm::vec2(c[2]), glm::vec2(c[3])));
}
glm::vec2 maxCorner(const std::array<glm::vec3, 4>& c) {
    return glm::max(glm::max(glm::vec2(c[0]), glm::vec2(c[1])),
                    glm::max(glm::vec2(c[2]), glm::vec2(c[3])));
}

ShuttleMenu* hangar() {
    return HangarLists::shuttleMenu.get();
}
EditMenu* itemPanel() {
    ShuttleMenu* menu = hangar();
    return menu ? menu->ItemEditMenu.get() : nullptr;
}
void setVisible(platform::Animator* zone, bool visible) {
    if (zone) zone->SetBool("Visible", visible);
}
// A zone that is missing or inactive in the hierarchy never counts as hit.
bool overlapsZone(const std::array<glm::vec3, 4>& look, platform::RectTransform* zone) {
    return zone && zone->node()->activeInHierarchy() && RectsOverlap(look, zone->worldCorners());
}

}  // namespace

// Points on the border count as inside. For a rectangle from (0,0) to (100,50), p (130,20) gives
// (100,20) with inside false, while p (10,10) gives the centre (50,25) with inside true.
glm::vec2 ClosestPointOnRect(const std::array<glm::vec3, 4>& corners, glm::vec2 p, bool& inside) {
    const glm::vec2 lo = minCorner(corners);
    const glm::vec2 hi = maxCorner(corners);
    inside = p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    if (inside) return (lo + hi) * 0.5f;
    return glm::clamp(p, lo, hi);
}

bool RectsOverlap(const std::array<glm::vec3, 4>& a, const std::array<glm::vec3, 4>& b) {
    const glm::vec2 aLo = minCorner(a), aHi = maxCorner(a);
    const glm::vec2 bLo = minCorner(b), bHi = maxCorner(b);
    return aLo.x < bHi.x && bLo.x < aHi.x && aLo.y < bHi.y && bLo.y < aHi.y;
}

void DragNDropper::startStep() {
    State& s = *state_;
    if (s.init) return;
    s.init = true;
    s.targetCornerIndex = def.useLeftCornerForReturnDetect ? 0 : 2;
    s.rect = node()->getBehaviour<platform::RectTransform>();
    if (platform::RectTransform* r = rect()) {
        // Both begin at the laid-out position, so a handle that is never given a menu position
        // rests where it was placed.
        s.startPosition = s.menuPosition = r->anchoredPosition();
    }
    s.normalParent = node()->parent();
    // The nearest ancestor named "Menu" wins. Without one, overMenu() stays false and a drag
    // leaves the handle under its present parent.
    for (platform::Node* n = node()->parent(); n; n = n->parent()) {
        if (n->name() == "Menu") {
            s.menuParent = n->getBehaviour<platform::RectTransform>();
            break;
        }
    }
    // Taken once: overMenu() compares against this copy, not against the menu's present corners.
    if (platform::RectTransform* menu = s.menuParent.get())
        s.menuParentCorners = menu->worldCorners();
    if (platform::RectTransform* look = actualLookInScene.get(); look && rect()) {
        // Left edge to left edge along x. With the entry's edge at 40 and the look's at 300 this
        // is -260, and onSocket() then puts the handle 260 units left of the socket so that the
        // look lands on it.
        s.deltaBetweenStaticAndDynamic = rect()->worldCorners()[0].x - look->worldCorners()[0].x;
    }
}

bool DragNDropper::inColumn() const {
    return node()->parent() == state_->normalParent.get();
}

// Compares x alone, against the menu's left edge: with that edge at 800, a corner at 801 is over
// the menu at any height. Without a rect or a menu the answer is false.
bool DragNDropper::overMenu() const {
    const State& s = *state_;
    platform::RectTransform* r = rect();
    if (!r || !s.menuParent.get()) return false;
    const auto corners = r->worldCorners();
    return corners[static_cast<std::size_t>(s.targetCornerIndex)].x > s.menuParentCorners[0].x;
}

// Uses whichever look is showing, so the line starts from what the player sees. The midpoint of
// two opposite corners is the centre wherever the pivot lies.
glm::vec3 DragNDropper::lookCentre() const {
    platform::RectTransform* shown = state_->staticTex ? rect() : actualLookInScene.get();
    if (!shown) shown = rect();
    if (!shown) return node()->position();
    const auto c = shown->worldCorners();
    return (c[1] + c[3]) * 0.5f;
}

glm::vec3 DragNDropper::onSocket(const platform::Node& socket) const {
    return socket.position() +
           glm::normalize(node()->right()) * state_->deltaBetweenStaticAndDynamic;
}

// The new position is always remembered, but startPosition changes only for a handle resting in
// its column. Elsewhere startPosition is measured in another parent, and the way home copies
// menuPosition into it anyway. Call this after startStep(), which overwrites menuPosition.
void DragNDropper::SetMenuPosition(glm::vec2 position, bool snap) {
    State& s = *state_;
    const bool resting = inColumn() && s.targetPosition == kNoTarget;
    s.menuPosition = position;
    if (!resting) return;
    s.startPosition = position;
    if (platform::RectTransform* r = rect(); r && snap) r->setAnchoredPosition(position);
}

void DragNDropper::update() {
    State& s = *state_;
    const Item* item = thisMenuItem.get() ? thisMenuItem->thisItem.get() : nullptr;
    const float dt = platform::engine().time().deltaTime();
    // An unfitted item left outside its column and both zones is sent home. Whoever puts a handle
    // on a socket must therefore have a nonzero Socket on the item by the next update.
    if (item && item->Socket == 0 && !inColumn() && !s.isDragging && !s.isInEditPanel &&
        !s.isInRecyclePanel) {
        Return(true, true);
    }
    // With a world goal the handle follows it, and its look depends on where it is; otherwise it
    // glides in anchored coordinates to its resting place. Zone flags are refreshed here only
    // during a drag, so a dropped handle keeps those it was dropped with.
    if (s.targetPosition != kNoTarget) {
        if (s.isDragging) updateZones();
        if (overMenu() || s.isInEditPanel || s.isInRecyclePanel) {
            SetStaticTexture();
            if (s.isDragging) hideLine();
        } else {
            SetFloatingTexture();
            DrawLineConnector();
        }
        moveHandle(dt);
    } else if (platform::RectTransform* r = rect()) {
        const glm::vec2 at = r->anchoredPosition();
        if (at != s.startPosition) {
            // The share of the remaining way covered this frame: damping 6 at 0.016 s gives 0.096.
            // The cap of 1 keeps a long frame from overshooting, as 6 * 0.5 would give 3.
            const float t = std::min(1.0f, def.damping * dt);
            glm::vec2 next = at + (s.startPosition - at) * t;
            // Easing by a fraction only approaches its end, so the last hundredth is closed in one
            // step and the movement stops.
            if (glm::length(s.startPosition - next) < 0.01f) next = s.startPosition;
            r->setAnchoredPosition(next);
        }
    }
    // Return() starts this countdown. Until it runs out the flags are cleared each frame, so a
    // handle flying home is not caught by a zone it passes.
    if (s.returnReserveTime > 0) {
        s.isInEditPanel = s.isInRecyclePanel = false;
        s.returnReserveTime -= dt;
    } else if (!s.isDragging && (s.isInEditPanel || s.isInRecyclePanel) && item &&
               item->Socket == 0 && !overMenu()) {
        // A handle at rest in a zone is aimed at the marker again each frame, so it keeps up if
        // the panel moves.
        ShuttleMenu* menu = hangar();
        if (menu && s.isInEditPanel) {
            TargetZone(menu->editBlockPanel.get());
        } else if (menu && s.isInRecyclePanel) {
            TargetZone(menu->recycleBlockPanel.get());
        }
    }
}

// The same easing as in the column, but on the world position, since drag, zone and socket goals
// are world points.
void DragNDropper::moveHandle(float dt) {
    State& s = *state_;
    const glm::vec3 at = node()->position();
    const float t = std::min(1.0f, def.damping * dt);
    glm::vec3 next = at + (s.targetPosition - at) * t;
    if (glm::length(s.targetPosition - next) < 0.01f) next = s.targetPosition;
    node()->setPosition(next);
    if (platform::RectTransform* r = rect()) s.corners = r->worldCorners();
}

// Tests the scene look if there is one, even while the entry's own images are showing. Only a
// sellable item can enter the recycle zone. Both flags may be set at once, and endDrag() then lets
// recycling win. Without a hangar menu or a rect the old flags stay.
void DragNDropper::updateZones() {
    State& s = *state_;
    ShuttleMenu* menu = hangar();
    platform::RectTransform* look = actualLookInScene.get() ? actualLookInScene.get() : rect();
    if (!menu || !look) return;
    const auto corners = look->worldCorners();
    const Item* item = thisMenuItem.get() ? thisMenuItem->thisItem.get() : nullptr;
    s.isInRecyclePanel =
        item && item->sellable && overlapsZone(corners, menu->recycleBlockPanel.get());
    s.isInEditPanel = overlapsZone(corners, menu->editBlockPanel.get());
}

void DragNDropper::leaveZones() {
    state_->isInEditPanel = state_->isInRecyclePanel = false;
}

// Sets the goal in both coordinate systems. A zone without children has no marker, and the
// handle's goal then stays as it was.
void DragNDropper::TargetZone(platform::RectTransform* zone) {
    if (!zone || zone->node()->childCount() == 0) return;
    State& s = *state_;
    const glm::vec3 rest = zone->node()->child(0)->position();
    s.targetPosition = rest;
    if (platform::RectTransform* r = rect()) {
        // The same point as an anchored position in the current parent.
        const glm::vec3 now = node()->position();
        // The handle is put on the marker just long enough to read its anchored position there,
        // then put back so that moveHandle() can ease it across.
        node()->setPosition(rest);
        s.startPosition = r->anchoredPosition();
        node()->setPosition(now);
    }
}

void DragNDropper::OnBeginDrag(platform::PointerEventData& e) {
    startStep();
    State& s = *state_;
    s.isDragging = true;
    HangarLists::dragged = this;
    s.currentClosestTarget = nullptr;
    platform::Node* parent = node()->parent();
    // A parent other than the column means a socket, unless the handle rests in a zone, where it
    // hangs under the menu since its last drag. The event carries the socket, so it must go out
    // before the handle changes parent below.
    if (parent != s.normalParent.get() && !s.isInEditPanel && !s.isInRecyclePanel) {
        OnLeaveSocketEvent.Invoke(parent);
    }
    OnBeginDragEvent.Invoke();
    // The grab point is where the press was: the drag begins only after the pointer has
    // moved some way from it.
    const glm::vec3 here = node()->position();
    // With the handle at (100,50) and the press at (110,55) the offset is (-10,-5). A pointer at
    // (210,55) then asks for (200,50), so the handle does not jump to the pointer.
    s.dragOffset = here - glm::vec3(e.pressPosition, here.z);
    if (EditMenu* panel = itemPanel();
        panel && panel->currentMenuItem.get() == thisMenuItem.get()) {
        panel->HideMenu();
    }
    if (platform::RectTransform* menu = s.menuParent.get()) node()->setParent(menu->node(), true);
    // Switches update() to the world goal without moving the handle before the first OnDrag().
    s.targetPosition = here;
}

void DragNDropper::OnDrag(platform::PointerEventData& e) {
    State& s = *state_;
    if (!s.isDragging) return;
    const glm::vec3 here = node()->position();
    // The offset has zero depth, so the handle keeps its own z.
    s.targetPosition = glm::vec3(e.position, here.z) + s.dragOffset;
    if (ShuttleMenu* menu = hangar()) {
        setVisible(menu->editBlockPanelAnim(), true);
        const Item* item = thisMenuItem.get() ? thisMenuItem->thisItem.get() : nullptr;
        if (item && item->sellable) setVisible(menu->recycleBlockPanelAnim(), true);
    }
    node()->setAsLastSibling();
}

void DragNDropper::OnEndDrag(platform::PointerEventData& e) {
    State& s = *state_;
    if (!s.isDragging) return;
    // The handle lands where it was let go, not where its smooth movement has brought it so
    // far: a quick flick onto a socket fits the item there.
    const glm::vec3 here = node()->position();
    s.targetPosition = glm::vec3(e.position, here.z) + s.dragOffset;
    node()->setPosition(s.targetPosition);
    // Has to follow the move above, because the zone test reads the corners at the drop point.
    updateZones();
    // Picks the socket for the drop point. This must come before endDrag(), since
    // DrawLineConnector() does nothing once isDragging is false, and the look is switched first
    // because the line is measured from it.
    if (!overMenu() && !s.isInEditPanel && !s.isInRecyclePanel) {
        SetFloatingTexture();
        DrawLineConnector();
    } else {
        // Drops a socket chosen in an earlier frame, which endDrag() could otherwise still find.
        s.currentClosestTarget = nullptr;
    }
    endDrag();
}

// Settles a finished drag in a fixed order: recycle zone, edit zone, back to the column, socket.
// The first case that applies ends the method, and the end-drag event goes out before any of them.
void DragNDropper::endDrag() {
    State& s = *state_;
    ShuttleMenu* menu = hangar();
    EditMenu* panel = itemPanel();
    ShuttleMenuItem* self = thisMenuItem.get();
    ShuttleMenuItem* waiting = ShuttleMenu::recycledItem.get();
    if (menu) {
        // Each zone stays visible while it has something to hold: the edit zone for this handle or
        // an entry in the panel, though not while the hull in use is shown, and the recycle zone
        // for this handle or another waiting entry.
        const bool panelHasEntry = panel && panel->currentMenuItem.get();
        setVisible(menu->editBlockPanelAnim(),
                   (s.isInEditPanel || panelHasEntry) && !(panel && panel->showsHullInUse()));
        setVisible(menu->recycleBlockPanelAnim(),
                   s.isInRecyclePanel || (waiting && waiting != self));
    }
    s.isDragging = false;
    if (HangarLists::dragged.get() == this) HangarLists::dragged = nullptr;
    OnEndDragEvent.Invoke();
    hideLine();

    if (s.isInRecyclePanel && menu) {
        // One entry waits at a time. The earlier one is marked destroyed, so that its Return()
        // leaves recycledItem alone, and RecycleSelected() runs while recycledItem still names it;
        // only then does this entry take the place.
        if (waiting && waiting != self) {
            if (DragNDropper* other = waiting->dragItem.get()) other->markDestroyed();
            menu->RecycleSelected();
        }
        ShuttleMenu::recycledItem = self;
        TargetZone(menu->recycleBlockPanel.get());
        return;
    }
    // Dragging the waiting entry out of the recycle zone takes it off the waiting place.
    if (waiting && waiting == self) ShuttleMenu::recycledItem = nullptr;

    if (s.isInEditPanel && menu && panel) {
        TargetZone(menu->editBlockPanel.get());
        // Both facts about the former entry are read before currentMenuItem is replaced, as
        // showsHullInUse() looks at that field. The former handle returns only after the swap;
        // earlier, its Return() would see itself in the panel and hide it.
        ShuttleMenuItem* before = panel->currentMenuItem.get();
        const bool beforeWasHull = panel->showsHullInUse();
        panel->currentMenuItem = self;
        panel->ShowMenu();
        if (before && before != self && !beforeWasHull) {
            if (DragNDropper* other = before->dragItem.get()) other->Return(true, true);
        }
        return;
    }

    platform::Node* closest = s.currentClosestTarget.get();
    const bool panelHasEntry = panel && panel->currentMenuItem.get();
    // No socket in reach, a drop over the menu, or an entry still in the edit panel all lead home.
    // A drop on the hull area also raises the in-game zone event, or a forced return if the panel
    // is occupied.
    if (!closest || overMenu() || panelHasEntry) {
        platform::RectTransform* hullZone = menu ? menu->hullDropZone.get() : nullptr;
        platform::RectTransform* look = actualLookInScene.get() ? actualLookInScene.get() : rect();
        if (hullZone && look && RectsOverlap(look->worldCorners(), hullZone->worldCorners())) {
            if (!panelHasEntry) {
                OnLeaveInGameZoneEvent.Invoke();
            } else {
                Return(true, true);
            }
        }
        SetStaticTexture();
        if (ShuttleMenu::recycledItem.get() == self) ShuttleMenu::recycledItem = nullptr;
        // menuPosition is an anchored position in the column, so it serves as startPosition once
        // the column is the parent; clearing the world goal then lets update() glide there.
        node()->setParent(s.normalParent.get(), true);
        s.startPosition = s.menuPosition;
        s.targetPosition = kNoTarget;
        return;
    }
    // The handle is parented at once but eases the rest of the way. The event comes last, so
    // listeners find the handle already under its socket; if the item's Socket is still 0
    // afterwards, the next update() sends it home.
    s.targetPosition = onSocket(*closest);
    node()->setParent(closest, true);
    if (platform::RectTransform* r = rect()) {
        const glm::vec3 now = node()->position();
        node()->setPosition(s.targetPosition);
        s.startPosition = r->anchoredPosition();
        node()->setPosition(now);
    }
    OnApplySocketEvent.Invoke(closest);
}

void DragNDropper::OnPointerClick(platform::PointerEventData& /*e*/) {
    // A second finger's taps on an entry being dragged would pull it from under the first.
    if (state_->isDragging) return;
    // Help opens on a single tap, for an unfitted item in its column. The same tap still counts
    // towards a double tap below.
    if (inColumn() && thisMenuItem.get() && thisMenuItem->thisItem &&
        thisMenuItem->thisItem->Socket == 0) {
        thisMenuItem->GetHelp();
    }
    Return(false);
}

// Clears the goal, flags and panel entry, then hangs the handle back in its column for update() to
// glide it home.
void DragNDropper::Return(bool forceReturn, bool invokeOnLeave) {
    State& s = *state_;
    const double now = platform::engine().time().time();
    // firstClickTime starts at the largest double, so the very first tap fails the first
    // comparison. With a limit of 0.3 s, taps at 10.0 and 10.2 make a pair, while one at 10.5
    // instead becomes the new first tap.
    const bool inTime =
        now >= s.firstClickTime && now - s.firstClickTime <= Common::doubleClickDelayMax;
    // A forced return always goes home: the hangar's own moves (a hull swap taking a socket
    // away, a gun replaced on its socket) rely on it whether or not double taps may return.
    if (!forceReturn && (!def.CanReturnByDoubleClick || !inTime)) {
        s.firstClickTime = now;
        return;
    }
    EditMenu* panel = itemPanel();
    if (panel && panel->currentMenuItem.get() == thisMenuItem.get()) panel->HideMenu();
    SetStaticTexture();
    s.targetPosition = kNoTarget;
    s.returnReserveTime = def.returnReserveSeconds;
    const Item* item = thisMenuItem.get() ? thisMenuItem->thisItem.get() : nullptr;
    // Raised while the parent is still the socket being left; the change of parent comes at the
    // end.
    if (item && item->Socket != 0 && invokeOnLeave) OnLeaveSocketEvent.Invoke(node()->parent());
    s.startPosition = s.menuPosition;
    leaveZones();
    ShuttleMenu* menu = hangar();
    if (menu && panel && !panel->showsHullInUse()) {
        // If this entry was in the panel, HideMenu() has just cleared it and the zone closes;
        // another entry there keeps it open.
        setVisible(menu->editBlockPanelAnim(), panel->currentMenuItem.get() != nullptr);
    }
    // A handle marked destroyed skips this, leaving recycledItem to the code that is recycling it.
    if (!s.destroyed && ShuttleMenu::recycledItem.get() &&
        ShuttleMenu::recycledItem.get() == thisMenuItem.get()) {
        if (menu) setVisible(menu->recycleBlockPanelAnim(), false);
        ShuttleMenu::recycledItem = nullptr;
    }
    if (platform::Node* column = s.normalParent.get()) node()->setParent(column, true);
}

// Places without easing and raises no events, so the caller sets the item's Socket. The handle
// really is at the socket here, so its anchored position can be read directly.
void DragNDropper::WarpToSocket(platform::Node* socket) {
    startStep();
    if (!socket) return;
    State& s = *state_;
    leaveZones();
    s.targetPosition = onSocket(*socket);
    node()->setParent(socket, true);
    node()->setPosition(s.targetPosition);
    if (platform::RectTransform* r = rect()) s.startPosition = r->anchoredPosition();
}

void DragNDropper::SetFloatingTexture() {
    State& s = *state_;
    if (!s.staticTex) return;
    platform::Node* look = actualLookInScene.get() ? actualLookInScene->node() : nullptr;
    // Gathered once, at the first switch. Graphics disabled at that moment are left out, or
    // SetStaticTexture() would later turn them on; the flash and the scene look are left out
    // because they must stay visible.
    if (!s.imagesCollected) {
        s.imagesCollected = true;
        const platform::Node* flash = changeTexFlash.get() ? changeTexFlash->node() : nullptr;
        std::vector<platform::Graphic*> found;
        node()->getBehavioursInChildren<platform::Graphic>(found, true);
        for (platform::Graphic* g : found) {
            const platform::Node* n = g->node();
            if (!g->enabled() || n == flash || (look && (n == look || n->isChildOf(look)))) {
                continue;
            }
            s.images.emplace_back(g);
        }
    }
    for (auto& ref : s.images) {
        if (platform::Graphic* g = ref.get()) g->setEnabled(false);
    }
    if (platform::Animator* f = changeTexFlash.get()) f->SetTrigger("Flash");
    if (look) look->setActive(true);
    s.staticTex = false;
}

// Does nothing when the entry look is already showing, so update() may call it each frame and the
// flash plays once per switch.
void DragNDropper::SetStaticTexture() {
    State& s = *state_;
    if (s.staticTex) return;
    for (auto& ref : s.images) {
        if (platform::Graphic* g = ref.get()) g->setEnabled(true);
    }
    if (platform::Animator* f = changeTexFlash.get()) f->SetTrigger("Flash");
    if (platform::RectTransform* look = actualLookInScene.get()) look->node()->setActive(false);
    s.staticTex = true;
}

void DragNDropper::hideLine() {
    state_->linePoints = {};
    if (platform::RectTransform* line = lineRend.get()) line->node()->setActive(false);
}

// Lays the image over the midpoint, as long as the gap and turned along it: from (0,0) to (30,40)
// it is 50 long, centred on (15,20), at about 53 degrees. The ends are recorded even without an
// image.
void DragNDropper::showLine(glm::vec3 from, glm::vec3 to) {
    state_->linePoints = {from, to};
    platform::RectTransform* line = lineRend.get();
    if (!line) return;
    const glm::vec2 d = glm::vec2(to - from);
    line->node()->setActive(true);
    line->node()->setPosition((from + to) * 0.5f);
    line->setSizeDelta({glm::length(d), def.lineWidth});
    line->node()->setLocalRotation(glm::degrees(std::atan2(d.y, d.x)));
    line->node()->setAsLastSibling();
}

// Chooses the nearest active socket and draws the line to it. The choice in currentClosestTarget
// is what endDrag() fits the item to.
void DragNDropper::DrawLineConnector() {
    State& s = *state_;
    if (!s.isDragging || !goodTargets || goodTargets->empty()) return;
    const glm::vec3 source = lookCentre();
    const glm::vec2 s2 = glm::vec2(source);
    platform::Node* best = nullptr;
    glm::vec2 bestPoint{0, 0};
    bool bestInside = false;
    float bestScore = 0;
    for (const auto& ref : *goodTargets) {
        platform::Node* t = ref.get();
        if (!t || !t->activeInHierarchy()) continue;
        const auto* tr = t->getBehaviour<platform::RectTransform>();
        if (!tr) continue;
        bool inside = false;
        const glm::vec2 p = ClosestPointOnRect(tr->worldCorners(), s2, inside);
        const glm::vec2 d = p - s2;
        // Negated squared distance, so the highest score is the nearest and no root is needed; on
        // a tie the earlier socket stays. For a point inside a socket the distance runs to its
        // centre.
        const float score = -glm::dot(d, d);
        if (!best || score > bestScore) {
            best = t;
            bestScore = score;
            bestPoint = p;
            bestInside = inside;
        }
    }
    if (!best) {
        s.currentClosestTarget = nullptr;
        hideLine();
        return;
    }
    const glm::vec3 c{bestPoint, source.z};
    const glm::vec3 d = c - source;
    const float length = glm::length(glm::vec2(d));
    // A socket beyond the line's reach is no target: a drop there sends the item back rather
    // than into a socket the player was shown no line to.
    s.currentClosestTarget = (bestInside || length <= def.MaxLineDist) ? best : nullptr;
    // A hidden line does not always mean no target: at 20 units with a minimum of 30, the socket
    // is still chosen. With a positive minimum, this exit also keeps a zero length out of the
    // division below.
    if (bestInside || length > def.MaxLineDist || length < def.MinLineDist) {
        hideLine();
        return;
    }
    const glm::vec3 u = d / length;
    // With both gaps at 10, a handle at x 0 and a socket edge at x 100 give a line from 10 to 90.
    glm::vec3 from = source + u * def.lineRendOffsets.y;
    glm::vec3 to = c - u * def.lineRendOffsets.x;
    from.z = to.z = def.lineZ;
    showLine(from, to);
}

}  // namespace Items
