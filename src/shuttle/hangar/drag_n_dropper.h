#pragma once
// The drag handle of one hangar entry. It knows nothing about items: it follows the pointer,
// finds the nearest free socket and draws a connector line to it, rests in the edit or the
// recycle zone, flies back into its column on a double tap or a drop outside every zone, and
// raises events that the entry turns into fitting, freeing, hull changes and selling.

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "platform/behaviour.h"
#include "platform/fresh.h"
#include "platform/ui/animator.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Items {

class ShuttleMenuItem;

/// The tuned numbers of every handle (content/hangar/hangar.json).
struct DragDef {
    /// Per-second factor of the smooth movement.
    float damping = 6;
    /// x: gap left free at the socket end of the line; y: gap at the handle end.
    glm::vec2 lineRendOffsets{10, 10};
    float MaxLineDist = 700;
    float MinLineDist = 30;
    float lineZ = 0;
    float lineWidth = 3;
    /// Seconds during which a returned handle ignores the drop zones.
    float returnReserveSeconds = 0.6f;
    /// Which corner decides whether the handle is over the menu: the bottom-left one, or the
    /// top-right one.
    bool useLeftCornerForReturnDetect = true;
    bool CanReturnByDoubleClick = true;
};

class DragNDropper : public platform::Cloneable<DragNDropper>,
                     public platform::IBeginDragHandler,
                     public platform::IDragHandler,
                     public platform::IEndDragHandler,
                     public platform::IPointerClickHandler {
  public:
    std::string_view typeName() const override { return "DragNDropper"; }

    DragDef def;
    /// The free sockets this handle may be dropped on: a list shared with the hangar; none
    /// for a hull.
    std::vector<platform::Ref<platform::Node>>* goodTargets = nullptr;
    /// The connector line: a thin image stretched between its two ends.
    platform::Ref<platform::RectTransform> lineRend;
    /// The item's look while the handle is over the hull view.
    platform::Ref<platform::RectTransform> actualLookInScene;
    /// Played on every switch between the two looks; may be absent.
    platform::Ref<platform::Animator> changeTexFlash;
    platform::Ref<ShuttleMenuItem> thisMenuItem;

    platform::EventListOf<platform::Node*> OnApplySocketEvent;
    platform::EventListOf<platform::Node*> OnLeaveSocketEvent;
    platform::EventList OnLeaveInGameZoneEvent;
    platform::EventList OnBeginDragEvent;
    platform::EventList OnEndDragEvent;

    /// Records where the handle lives: its column, the menu above it, its rect and the gap
    /// between its two looks. Runs once.
    void startStep();
    void start() override { startStep(); }
    void update() override;

    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;
    /// A click on the entry: the second one within the double-tap time sends it back.
    void OnPointerClick(platform::PointerEventData& e) override;

    void Return(bool forceReturn) { Return(forceReturn, true); }
    /// Sends the handle back into its column, unless this is only the first tap of a double
    /// tap; invokeOnLeave raises the leave-socket event of a fitted item.
    void Return(bool forceReturn, bool invokeOnLeave);
    /// Places the handle on the socket at once.
    void WarpToSocket(platform::Node* socket);
    void SetFloatingTexture();
    void SetStaticTexture();
    void DrawLineConnector();
    /// Rests the handle on a zone's marker (its first child).
    void TargetZone(platform::RectTransform* zone);
    /// The anchored position the handle takes in its column; snap places a handle resting
    /// there at once instead of letting it fly.
    void SetMenuPosition(glm::vec2 position, bool snap = false);

    bool isDragging() const { return state_->isDragging; }
    bool isInEditPanel() const { return state_->isInEditPanel; }
    bool isInRecyclePanel() const { return state_->isInRecyclePanel; }
    bool staticTex() const { return state_->staticTex; }
    bool destroyed() const { return state_->destroyed; }
    void markDestroyed() { state_->destroyed = true; }
    bool inColumn() const;
    glm::vec3 targetPosition() const { return state_->targetPosition; }
    glm::vec2 menuPosition() const { return state_->menuPosition; }
    platform::Node* normalParent() const { return state_->normalParent.get(); }
    platform::Node* currentClosestTarget() const { return state_->currentClosestTarget.get(); }
    /// Whether the handle's deciding corner lies over the menu panel.
    bool overMenu() const;
    /// The line's two ends, or both zero while it is hidden.
    std::array<glm::vec3, 2> linePoints() const { return state_->linePoints; }

  private:
    void moveHandle(float dt);
    void updateZones();
    void hideLine();
    void showLine(glm::vec3 from, glm::vec3 to);
    void leaveZones();
    /// The world point the handle should go to so that its scene look sits on the socket.
    glm::vec3 onSocket(const platform::Node& socket) const;
    glm::vec3 lookCentre() const;
    platform::RectTransform* rect() const { return state_->rect.get(); }
    void endDrag();

    struct State {
        glm::vec3 dragOffset{0, 0, 0};
        glm::vec3 targetPosition{0, 0, 0};
        glm::vec2 startPosition{0, 0};
        glm::vec2 menuPosition{0, 0};
        bool isDragging = false;
        std::vector<platform::Ref<platform::Graphic>> images;
        bool imagesCollected = false;
        bool staticTex = true;
        double firstClickTime = std::numeric_limits<double>::max();
        float returnReserveTime = 0;
        bool destroyed = false;
        bool init = false;
        bool isInEditPanel = false;
        bool isInRecyclePanel = false;
        int targetCornerIndex = 0;
        float deltaBetweenStaticAndDynamic = 0;
        platform::Ref<platform::RectTransform> rect;
        platform::Ref<platform::RectTransform> menuParent;
        platform::Ref<platform::Node> normalParent;
        platform::Ref<platform::Node> currentClosestTarget;
        std::array<glm::vec3, 4> menuParentCorners{};
        std::array<glm::vec3, 4> corners{};
        std::array<glm::vec3, 2> linePoints{};
    };
    platform::Fresh<State> state_;
};

/// The point of a rectangle's border nearest to p, or its centre when p lies inside.
glm::vec2 ClosestPointOnRect(const std::array<glm::vec3, 4>& corners, glm::vec2 p, bool& inside);
/// Whether two world rectangles (by their corners, axis-aligned) overlap.
bool RectsOverlap(const std::array<glm::vec3, 4>& a, const std::array<glm::vec3, 4>& b);

}  // namespace Items
