// One entry of a hangar column: the item it shows and what its drag handle's events do to the
// build (fit into a socket, free one, swap the hull, sell).

#include <algorithm>

#include "core/common_log.h"
#include "core/common_text.h"
#include "help/simple_help_box.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/sprite.h"
#include "shuttle/hangar/edit_menu.h"
#include "shuttle/hangar/shuttle_menu.h"
#include "shuttle/items/item_parts_rules.h"

namespace Items {
namespace {

ShuttleMenu* hangar() {
    return HangarLists::shuttleMenu.get();
}

// With no menu the answer is true, so replacing is allowed. False switches ApplySocket and
// FreeSocket to another scheme: a taken socket leaves the free list and is put back once it is
// freed.
bool allowReplace() {
    ShuttleMenu* menu = hangar();
    return !menu || menu->def.allowReplaceSocketItems;
}

// Compares by pointer; -1 means not listed. Callers must rule that out before casting to
// std::size_t, where it would become a huge index.
int indexOf(const std::vector<platform::Ref<platform::Node>>& list, const platform::Node* n) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == n) return static_cast<int>(i);
    }
    return -1;
}

void tintMarker(platform::Node* socket, glm::vec4 color) {
    if (!socket || socket->childCount() == 0) return;
    if (auto* image = socket->child(0)->getBehaviour<platform::Image>()) image->color = color;
}

// Log lines take the title at index 1 whatever language is in use; an item with a single title, or
// an empty second one, is logged by its key.
std::string english(const Item& item) {
    return item.title.size() > 1 && !item.title[1].empty() ? item.title[1] : item.key;
}

}  // namespace

// Hulls and an entry without an item fall to the weapon list too, so the choice of list alone does
// not prove that the item is a gun.
std::vector<platform::Ref<DragNDropper>>& ShuttleMenuItem::draggersOfKind() const {
    return thisItem && thisItem->type == ItemTypes::Gadgets ? HangarLists::GadgetsDraggers
                                                            : HangarLists::WeaponsDraggers;
}
// Position i in these lists is slot i of the build's guns or gadgets, which is how ApplySocket and
// FreeSocket turn a marker node into a slot.
std::vector<platform::Ref<platform::Node>>& ShuttleMenuItem::socketsOfKind() const {
    return thisItem && thisItem->type == ItemTypes::Gadgets ? Stuff::GadgetSockets
                                                            : Stuff::WeaponSockets;
}
// ApplyItem gives the handle a pointer to these same lists as goodTargets, so a socket erased or
// appended here changes what a gun or gadget can be dropped on.
std::vector<platform::Ref<platform::Node>>& ShuttleMenuItem::freeSocketsOfKind() const {
    return thisItem && thisItem->type == ItemTypes::Gadgets ? Stuff::currentHullGadgetSockets
                                                            : Stuff::currentHullWeaponSockets;
}

// Reads back the label, not the item, so it gives what ApplyItem last wrote; empty when there is
// no label. Price and Rank work the same way.
std::string ShuttleMenuItem::Name() const {
    const platform::TextLabel* t = nameText.get();
    return t ? t->text() : std::string();
}
std::string ShuttleMenuItem::Price() const {
    const platform::TextLabel* t = priceText.get();
    return t ? t->text() : std::string();
}
std::string ShuttleMenuItem::Rank() const {
    const platform::TextLabel* t = rankText.get();
    return t ? t->text() : std::string();
}
glm::vec4 ShuttleMenuItem::RarityColor() const {
    const platform::Image* border = previewBorder.get();
    return border ? border->color : glm::vec4(1);
}

// Binds the entry to an item and wires its handle by the item's type. The old listeners go first:
// on a second call they would otherwise stay beside the new ones, and a single drop would run
// ApplySocket twice. A null item leaves the handle without these listeners and the old texts and
// images in place.
void ShuttleMenuItem::ApplyItem(ItemPtr item) {
    DragNDropper* handle = dragItem.get();
    if (handle) {
        handle->OnApplySocketEvent.RemoveAllListeners();
        handle->OnLeaveSocketEvent.RemoveAllListeners();
        handle->OnLeaveInGameZoneEvent.RemoveAllListeners();
        handle->OnBeginDragEvent.RemoveAllListeners();
        handle->OnEndDragEvent.RemoveAllListeners();
    }
    thisItem = std::move(item);
    if (!thisItem) return;
    const Item& it = *thisItem;
    if (platform::TextLabel* t = nameText.get()) t->setText(it.GetName());
    if (platform::TextLabel* t = priceText.get()) t->setText(Common::GetPriceText(it.Price()));
    if (platform::TextLabel* t = rankText.get()) t->setText(std::to_string(it.Rank()));
    helpDescription = it.description;
    auto& sprites = platform::SpriteLibrary::instance();
    if (platform::Image* image = previewImage.get()) image->sprite = sprites.get(it.dropSprite);
    if (platform::Image* image = actualLook.get()) image->sprite = sprites.get(it.previewSprite);
    if (platform::Image* border = previewBorder.get())
        border->color = Item::GetRarityColor(it.rarity);
    if (!handle) return;

    handle->thisMenuItem = this;
    handle->goodTargets = it.type == ItemTypes::Guns      ? &Stuff::currentHullWeaponSockets
                          : it.type == ItemTypes::Gadgets ? &Stuff::currentHullGadgetSockets
                                                          : nullptr;
    // The listeners capture this Ref and test it on each call, so they do nothing once it yields
    // null, where a raw this would be used unchecked.
    const platform::Ref<ShuttleMenuItem> self = this;
    handle->OnApplySocketEvent.AddListener([self](platform::Node* socket) {
        if (ShuttleMenuItem* e = self.get()) e->ApplySocket(socket, false, true);
    });
    handle->OnBeginDragEvent.AddListener([self] {
        if (ShuttleMenuItem* e = self.get()) e->ActivateCurrentMoneyButton();
    });
    handle->OnEndDragEvent.AddListener([self] {
        if (ShuttleMenuItem* e = self.get()) e->ActivateAllMoneyButtons();
    });
    if (it.type != ItemTypes::Hulls) {
        handle->OnLeaveSocketEvent.AddListener([self](platform::Node* socket) {
            if (ShuttleMenuItem* e = self.get()) e->FreeSocket(socket);
        });
        return;
    }
    handle->OnLeaveInGameZoneEvent.AddListener([self] {
        if (ShuttleMenuItem* e = self.get()) e->ApplyHullToBuild();
    });
    // Hulls have two begin-drag listeners, this one beside the money button one. The zone's node
    // is activated before its animator plays, and Disappear is cleared because the end of an
    // earlier drag left it true.
    handle->OnBeginDragEvent.AddListener([] {
        ShuttleMenu* menu = hangar();
        platform::Animator* zone = menu ? menu->DropHullZoneHighlight.get() : nullptr;
        if (!zone) return;
        zone->node()->setActive(true);
        zone->SetBool("Disappear", false);
        zone->Play();
    });
    handle->OnEndDragEvent.AddListener([] {
        ShuttleMenu* menu = hangar();
        if (platform::Animator* zone = menu ? menu->DropHullZoneHighlight.get() : nullptr)
            zone->SetBool("Disappear", true);
    });
}

// Records the fit in places that must agree: the entry's occupiedSocket, the marker's colour, the
// build's slot and the item's Socket. Nothing changes without a socket, an item and a current
// build.
void ShuttleMenuItem::ApplySocket(platform::Node* socket, bool warpToSocket,
                                  bool checkSocketEmpty) {
    if (!socket || !thisItem || !Stuff::currentBuild) return;
    // Without replacement the taken socket stops being a target for other items. With it the
    // socket stays a target, so an earlier occupant has to be sent back and lose its claim first.
    if (!allowReplace()) {
        auto& free = freeSocketsOfKind();
        free.erase(std::remove_if(free.begin(), free.end(),
                                  [socket](const auto& ref) { return ref.get() == socket; }),
                   free.end());
    } else if (checkSocketEmpty) {
        for (const auto& ref : draggersOfKind()) {
            DragNDropper* other = ref.get();
            ShuttleMenuItem* entry = other ? other->thisMenuItem.get() : nullptr;
            if (!entry || entry == this || entry->occupiedSocket.get() != socket) continue;
            other->Return(true);
            entry->occupiedSocket = nullptr;
        }
    }
    occupiedSocket = socket;
    tintMarker(socket, RarityColor());
    // The slot comes from the full list, since positions in the free list shift as sockets leave
    // it. The bound keeps the write inside the build's arrays.
    const int index = indexOf(socketsOfKind(), socket);
    if (index >= 0 && static_cast<std::size_t>(index) < kSocketsPerKind) {
        const auto slot = static_cast<std::size_t>(index);
        if (thisItem->type == ItemTypes::Guns) {
            Stuff::currentBuild->guns[slot] = std::dynamic_pointer_cast<GunDetail>(thisItem);
        } else if (thisItem->type == ItemTypes::Gadgets) {
            Stuff::currentBuild->gadgets[slot] = std::dynamic_pointer_cast<Gadget>(thisItem);
        }
        // Socket counts from 1 because 0 means not fitted: the third weapon socket has index 2,
        // fills guns[2] and gives Socket 3.
        thisItem->Socket = index + 1;
        Common::DebugLog("Hangar: " + english(*thisItem) + " fitted in " + socket->name());
    }
    if (warpToSocket) {
        if (DragNDropper* handle = dragItem.get()) handle->WarpToSocket(socket);
    }
}

void ShuttleMenuItem::FreeSocket(platform::Node* socket) {
    if (!socket) {
        Common::DebugLogWarning("Err: Trying to free an empty socket");
        return;
    }
    tintMarker(socket, {1, 1, 1, 0});
    // Has to run before occupiedSocket is cleared, since that is the socket put back. The search
    // keeps it from being listed twice.
    if (!allowReplace() && occupiedSocket.get()) {
        auto& free = freeSocketsOfKind();
        if (indexOf(free, occupiedSocket.get()) < 0) free.emplace_back(occupiedSocket.get());
    }
    occupiedSocket = nullptr;
    if (!thisItem) return;
    const int index = indexOf(socketsOfKind(), socket);
    if (Stuff::currentBuild && index >= 0 && static_cast<std::size_t>(index) < kSocketsPerKind) {
        const auto slot = static_cast<std::size_t>(index);
        // The slot is emptied only while it still holds this very item. After a replacement
        // ApplySocket has stored the newcomer there, and freeing the old item must not wipe it
        // out.
        if (thisItem->type == ItemTypes::Guns && Stuff::currentBuild->guns[slot] == thisItem) {
            Stuff::currentBuild->guns[slot].reset();
        } else if (thisItem->type == ItemTypes::Gadgets &&
                   Stuff::currentBuild->gadgets[slot] == thisItem) {
            Stuff::currentBuild->gadgets[slot].reset();
        }
    }
    if (thisItem->Socket != 0)
        Common::DebugLog("Hangar: " + english(*thisItem) + " taken off " + socket->name());
    thisItem->Socket = 0;
}

namespace {

/// The entry of the kind placed on the marker, if any.
DragNDropper* placedOn(const std::vector<platform::Ref<DragNDropper>>& draggers,
                       const platform::Node* marker) {
    for (const auto& ref : draggers) {
        DragNDropper* handle = ref.get();
        ShuttleMenuItem* entry = handle ? handle->thisMenuItem.get() : nullptr;
        if (entry && entry->occupiedSocket.get() == marker) return handle;
    }
    return nullptr;
}

// Expects marker to be the last element of a list that is not empty. Both lists let go of the node
// before it is destroyed, so neither is left holding it.
void dropMarker(std::vector<platform::Ref<platform::Node>>& all,
                std::vector<platform::Ref<platform::Node>>& free, platform::Node* marker) {
    all.pop_back();
    free.erase(std::remove_if(free.begin(), free.end(),
                              [marker](const auto& ref) { return ref.get() == marker; }),
               free.end());
    if (marker) platform::engine().destroy(marker);
}

}  // namespace

// Swaps the build's hull in stages: surplus sockets are emptied and removed, the menu sets up the
// new hull's sockets, items still placed are warped to their markers, and the previous hull's
// handle comes back while this one is hidden. Without a Hull or a current build nothing changes.
void ShuttleMenuItem::ApplyHullToBuild() {
    auto hull = std::dynamic_pointer_cast<Hull>(thisItem);
    ShuttleMenu* menu = hangar();
    if (!hull || !Stuff::currentBuild) return;
    ShuttleBuild& build = *Stuff::currentBuild;
    // Guns of the sockets the new hull lacks go back to their column.
    while (Stuff::WeaponSockets.size() > hull->GunSockets.size()) {
        // Trimming from the back keeps list position and build slot in step: going from 4 sockets
        // to 2 empties slots 3 and 2, while 0 and 1 keep their guns.
        const std::size_t i = Stuff::WeaponSockets.size() - 1;
        if (i < kSocketsPerKind && build.guns[i]) {
            build.guns[i]->Socket = 0;
            build.guns[i].reset();
        }
        platform::Node* marker = Stuff::WeaponSockets.back().get();
        if (DragNDropper* handle = placedOn(HangarLists::WeaponsDraggers, marker)) {
            handle->Return(true, false);
            if (ShuttleMenuItem* entry = handle->thisMenuItem.get())
                entry->occupiedSocket = nullptr;
        }
        dropMarker(Stuff::WeaponSockets, Stuff::currentHullWeaponSockets, marker);
    }
    while (Stuff::GadgetSockets.size() > hull->GadgetSockets.size()) {
        platform::Node* marker = Stuff::GadgetSockets.back().get();
        if (DragNDropper* handle = placedOn(HangarLists::GadgetsDraggers, marker)) {
            handle->Return(true, true);
        }
        // Taken before dropMarker shortens the list; afterwards it would name the slot below.
        const std::size_t i = Stuff::GadgetSockets.size() - 1;
        if (i < kSocketsPerKind && build.gadgets[i]) {
            build.gadgets[i]->Socket = 0;
            build.gadgets[i].reset();
        }
        dropMarker(Stuff::GadgetSockets, Stuff::currentHullGadgetSockets, marker);
    }
    build.hull = hull;
    // Counted before InitHullSocketsInMenu, so the loops below visit just the markers that
    // outlived the trim: with 2 gadget sockets and a new hull that has 3, markers 0 and 1.
    const std::size_t gadgets = Stuff::GadgetSockets.size();
    const std::size_t guns = Stuff::WeaponSockets.size();
    if (menu) menu->InitHullSocketsInMenu(&build);
    for (std::size_t i = 0; i < gadgets; ++i) {
        platform::Node* marker = Stuff::GadgetSockets[i].get();
        if (DragNDropper* handle = placedOn(HangarLists::GadgetsDraggers, marker))
            handle->WarpToSocket(marker);
    }
    for (std::size_t i = 0; i < guns; ++i) {
        platform::Node* marker = Stuff::WeaponSockets[i].get();
        if (DragNDropper* handle = placedOn(HangarLists::WeaponsDraggers, marker))
            handle->WarpToSocket(marker);
    }
    // The handle hidden by an earlier swap is activated before it returns to its column. Applying
    // the hull whose handle is already hidden skips this, so that handle stays hidden.
    DragNDropper* before = hiddenHull.get();
    DragNDropper* mine = dragItem.get();
    if (before && before != mine) {
        before->node()->setActive(true);
        before->Return(true);
        if (ShuttleMenuItem* entry = before->thisMenuItem.get(); entry && entry->thisItem)
            entry->thisItem->Socket = 0;
    }
    // For a hull Socket is a mark, not a slot: 1 when in use, 0 when put back.
    hull->Socket = 1;
    hiddenHull = mine;
    if (mine) mine->node()->setActive(false);
    if (menu) menu->UpdateWindow(static_cast<int>(ItemTypes::Hulls));
    Common::DebugLog("Hangar: hull " + english(*hull) + " in use");
}

// Items not marked sellable are refused. The inventory is searched by pointer, so another item
// with equal stats stays. The entry's own thisItem keeps the sold item alive for the price and the
// log.
void ShuttleMenuItem::Sell() {
    if (!thisItem || !thisItem->sellable) return;
    auto& inventory = Stuff::inventory;
    inventory.erase(std::remove(inventory.begin(), inventory.end(), thisItem), inventory.end());
    const ItemParts gain = thisItem->GetPrice();
    ItemParts parts = Stuff::GetItemParts() + gain;
    parts.IsDirty = true;
    Stuff::SetItemParts(parts);
    Common::DebugLog("Hangar: recycled " + english(*thisItem) + " for parts " +
                     std::to_string(gain._gunParts) + "," + std::to_string(gain._hullParts) + "," +
                     std::to_string(gain._gadgetParts) + "; parts now " +
                     std::to_string(parts._gunParts) + "," + std::to_string(parts._hullParts) +
                     "," + std::to_string(parts._gadgetParts));
    DragNDropper* handle = dragItem.get();
    if (handle) {
        handle->markDestroyed();
        handle->Return(true);
        platform::engine().destroy(handle->node());
    }
    // The handle may sit on the entry's own node, which has then been passed to destroy already;
    // the test avoids a second call.
    if (!handle || handle->node() != node()) platform::engine().destroy(node());
    ShuttleMenu* menu = hangar();
    if (menu && menu->ItemEditMenu.get() && menu->ItemEditMenu->currentMenuItem.get() == this)
        menu->ItemEditMenu->HideMenu();
    if (menu) menu->UpdateWindow(static_cast<int>(thisItem->type));
}

// Runs when a drag begins and leaves just the dragged kind's button usable.
// ActivateAllMoneyButtons lifts this when the drag ends, so the two must stay paired.
void ShuttleMenuItem::ActivateCurrentMoneyButton() {
    ShuttleMenu* menu = hangar();
    if (!menu || !thisItem) return;
    for (ItemTypes type : {ItemTypes::Guns, ItemTypes::Gadgets, ItemTypes::Hulls}) {
        if (platform::Button* b = menu->buttonOfKind(type))
            b->setInteractable(type == thisItem->type);
    }
}

void ShuttleMenuItem::ActivateAllMoneyButtons() {
    ShuttleMenu* menu = hangar();
    if (!menu) return;
    for (ItemTypes type : {ItemTypes::Guns, ItemTypes::Gadgets, ItemTypes::Hulls}) {
        if (platform::Button* b = menu->buttonOfKind(type)) b->setInteractable(true);
    }
}

void ShuttleMenuItem::GetHelp() {
    ShuttleMenu* menu = hangar();
    SimpleHelp::SimpleHelpBox* box = menu ? menu->helpBox.get() : nullptr;
    if (!box || !thisItem) return;
    box->ShowBox();
    box->CreateHelpBox(thisItem->GetHelpWithStats(*box, false), nullptr, 0, 0, true, true);
}

}  // namespace Items
