#pragma once
// The hangar screen: three columns of inventory entries (guns, gadgets, hulls) sorted by rank
// and price, the hull in use drawn with one marker per socket, the three parts counters, and
// the ways out (to the campaign map, or straight into an endless level with the fitted
// shuttle). Each entry (ShuttleMenuItem) turns its drag handle's events into fitting, freeing,
// hull swaps and selling.

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/behaviour.h"
#include "platform/fresh.h"
#include "platform/task.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "shuttle/hangar/drag_n_dropper.h"
#include "shuttle/items/item.h"
#include "shuttle/items/stuff.h"

class MoneyLerp;
class CircleSceneTransition;
namespace SimpleHelp {
class SimpleHelpBox;
}

namespace Items {

class ItemArchive;
class EditMenu;
class ShuttleMenu;

/// The hangar's own lists beside Stuff's socket lists: the drag handles of the gun and gadget
/// entries and the screen while it exists.
struct HangarLists {
    static inline std::vector<platform::Ref<DragNDropper>> GadgetsDraggers;
    static inline std::vector<platform::Ref<DragNDropper>> WeaponsDraggers;
    static inline platform::Ref<ShuttleMenu> shuttleMenu;
    /// The handle being dragged, if any.
    static inline platform::Ref<DragNDropper> dragged;
    static void Clear();
};

class ShuttleMenuItem : public platform::Cloneable<ShuttleMenuItem> {
  public:
    std::string_view typeName() const override { return "ShuttleMenuItem"; }

    /// The drag handle of the hull in use; that entry is hidden from the hull column.
    static inline platform::Ref<DragNDropper> hiddenHull;

    platform::Ref<platform::Image> previewImage;
    platform::Ref<platform::Image> previewBorder;
    platform::Ref<platform::Image> actualLook;
    platform::Ref<platform::TextLabel> nameText, priceText, rankText;
    std::string helpDescription;
    platform::Ref<DragNDropper> dragItem;
    ItemPtr thisItem;
    platform::Ref<platform::Node> occupiedSocket;
    /// Place of the item in the sorted inventory: its slot in the column.
    int order = 0;

    /// Shows the item and wires the drag handle's events to this entry.
    virtual void ApplyItem(ItemPtr item);
    void ApplySocket(platform::Node* socket, bool warpToSocket, bool checkSocketEmpty);
    void FreeSocket(platform::Node* socket);
    void ApplyHullToBuild();
    void Sell();
    void ActivateCurrentMoneyButton();
    void ActivateAllMoneyButtons();
    void GetHelp();

    std::string Name() const;
    std::string Price() const;
    std::string Rank() const;
    glm::vec4 RarityColor() const;

  private:
    std::vector<platform::Ref<DragNDropper>>& draggersOfKind() const;
    std::vector<platform::Ref<platform::Node>>& socketsOfKind() const;
    std::vector<platform::Ref<platform::Node>>& freeSocketsOfKind() const;
};

/// The hangar's tuned numbers (content/hangar/hangar.json).
struct ShuttleMenuDef {
    bool allowReplaceSocketItems = true;
    int minElementsToStartStretching = 5;
    /// Height of one entry in its column, gap included.
    float entryPitch = 60;
    glm::vec2 weaponSocketOffset{100, 0};
    /// Scale from a hull socket's local position to the hangar view.
    float SpawnSocketMagicConstant = 6.5f;
    float levelSelectDelay = 1.1f;
    float endlessDelay = 1.15f;
};

class ShuttleMenu : public platform::Cloneable<ShuttleMenu> {
  public:
    std::string_view typeName() const override { return "ShuttleMenu"; }

    ShuttleMenuDef def;
    /// The entry columns by ItemTypes: guns, gadgets, hulls.
    std::array<platform::Ref<platform::RectTransform>, 3> Contents;
    /// Builds one inventory entry (its ShuttleMenuItem with its drag handle) in a column.
    std::function<ShuttleMenuItem*(platform::Node* column)> ItemPrefab;
    /// Builds a socket marker under the hull picture.
    std::function<platform::Node*(platform::Node* hull)> emptyGadgetSocket;
    std::function<platform::Node*(platform::Node* hull)> emptyWeaponSocket;
    platform::Ref<ItemArchive> itemArchive;
    platform::Ref<SimpleHelp::SimpleHelpBox> helpBox;
    platform::Ref<platform::Image> hullRenderer;
    platform::Ref<platform::RectTransform> editBlockPanel;
    platform::Ref<platform::RectTransform> recycleBlockPanel;
    /// Where a hull is dropped to fit it.
    platform::Ref<platform::RectTransform> hullDropZone;
    platform::Ref<platform::Animator> DropHullZoneHighlight;
    platform::Ref<CircleSceneTransition> circleSceneTransition;
    platform::Ref<MoneyLerp> gunDetails, hullDetails, gadgetDetails;
    platform::Ref<EditMenu> ItemEditMenu;
    /// The confirm and keep buttons of the recycle zone, shown while an entry waits there.
    platform::Ref<platform::Node> recycleButtons;
    /// The connector line shared by every handle.
    platform::Ref<platform::RectTransform> lineRend;

    /// The entry lying in the recycle zone, waiting to be sold.
    static inline platform::Ref<ShuttleMenuItem> recycledItem;

    void awake() override;
    void update() override;

    void LoadInventory();
    void UpdateWindow(int id);
    glm::vec3 GetSocketPositionInGUI(glm::vec2 position) const;
    platform::Node* SpawnSocket(glm::vec2 position,
                                const std::function<platform::Node*(platform::Node*)>& make,
                                glm::vec2 offset);
    void InitHullSocketsInMenu(const ShuttleBuild* build);
    glm::vec4 GetItemPartColor(ItemTypes type) const;
    void RecycleSelected();
    void HideRecycle();
    void ClearInventory();
    /// Writes the build into the general save.
    void ApplyEverything();
    void GoToLevelSelect();
    void LoadShipAndLevel();
    void LeaveScene();
    /// The leave button: leaves and writes the build just before the next scene loads, so
    /// what the player changes while the transition closes is saved too.
    void SaveAndLeave();

    platform::Animator* editBlockPanelAnim() const { return state_->editAnim.get(); }
    platform::Animator* recycleBlockPanelAnim() const { return state_->recycleAnim.get(); }
    platform::Button* buttonOfKind(ItemTypes type) const;
    /// The entries of a column in list order.
    std::vector<ShuttleMenuItem*> entries(ItemTypes type) const;

  private:
    platform::Task later(float seconds, std::function<void()> act);
    /// Loads the next scene, writing the build first when the leave button asked for it.
    void load(const std::string& scene);
    struct State {
        platform::Ref<platform::Animator> editAnim, recycleAnim;
        platform::Ref<platform::Button> gunBtn, hullBtn, gadgetBtn;
        platform::TaskHandle leaving;
        bool saveWhenLeaving = false;
        bool snapLayout = false;
    };
    platform::Fresh<State> state_;
};

/// Higher rank first; at equal rank, higher price first.
void SortForHangar(std::vector<ItemPtr>& items);

}  // namespace Items
