/*
 * Keeps the help box in step with the current drag. Each update() works out a target: the socket
 * node a gun or gadget points at, or the current build for a hull over the drop zone. When handle
 * or target changes, FittedAt finds the item now in place and the comparison text is rebuilt;
 * without a target the text is cleared. state_ carries the pair and the text from one call to the
 * next.
 */
#include "shuttle/hangar/socket_comparison.h"

#include "help/simple_help_box.h"
#include "platform/node.h"
#include "shuttle/hangar/shuttle_menu.h"
#include "shuttle/items/item_notice.h"

namespace Items {
namespace {

bool overHullZone(const DragNDropper& handle) {
    ShuttleMenu* menu = HangarLists::shuttleMenu.get();
    platform::RectTransform* zone = menu ? menu->hullDropZone.get() : nullptr;
    const platform::RectTransform* look = handle.actualLookInScene.get();
    return zone && look && !handle.overMenu() &&
           RectsOverlap(look->worldCorners(), zone->worldCorners());
}

}  // namespace

const Item* SocketComparison::FittedAt(const DragNDropper& handle) {
    const ShuttleMenuItem* entry = handle.thisMenuItem.get();
    const Item* item = entry ? entry->thisItem.get() : nullptr;
    if (!item || !Stuff::currentBuild) return nullptr;
    if (item->type == ItemTypes::Hulls) return Stuff::currentBuild->hull.get();
    const platform::Node* socket = handle.currentClosestTarget();
    const auto& all = item->type == ItemTypes::Guns ? Stuff::WeaponSockets : Stuff::GadgetSockets;
    for (std::size_t i = 0; i < all.size() && i < kSocketsPerKind; ++i) {
        if (all[i].get() != socket) continue;
        // The cast gives both arms a common type, as GunDetail* and Gadget* do not convert to each
        // other. An empty slot gives null.
        return item->type == ItemTypes::Guns
                   ? static_cast<const Item*>(Stuff::currentBuild->guns[i].get())
                   : Stuff::currentBuild->gadgets[i].get();
    }
    return nullptr;
}

void SocketComparison::update() {
    SimpleHelp::SimpleHelpBox* box = helpBox.get();
    if (!box) return;
    DragNDropper* handle = HangarLists::dragged.get();
    if (handle && !handle->isDragging()) handle = nullptr;
    // Used for identity only and never read through, which lets one pointer stand for a socket
    // node or a build.
    const void* target = nullptr;
    if (handle && !handle->overMenu()) {
        const ShuttleMenuItem* entry = handle->thisMenuItem.get();
        const bool hull = entry && entry->thisItem && entry->thisItem->type == ItemTypes::Hulls;
        if (hull && overHullZone(*handle)) target = Stuff::currentBuild.get();
        if (!hull && handle->linePoints()[0] != handle->linePoints()[1])
            target = handle->currentClosestTarget();
    }
    if (!target) {
        // Hides the box only if this comparison filled it, so a box opened for something else is
        // not closed on each update.
        if (!state_->shown.empty()) {
            box->HideBox();
            state_->shown.clear();
        }
        state_->compared = nullptr;
        state_->target = nullptr;
        return;
    }
    if (handle == state_->compared.get() && target == state_->target) return;
    state_->compared = handle;
    state_->target = target;
    const Item& item = *handle->thisMenuItem->thisItem;
    state_->shown = ItemNotice::ComparisonText(item, FittedAt(*handle), *box);
    box->ShowBox();
    box->CreateHelpBox(state_->shown, nullptr, 0, 0, false, false);
}

}  // namespace Items
