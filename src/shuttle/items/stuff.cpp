/*
 * Keeps the player's items as live objects and converts them to and from the snapshots held in the
 * general data. LoadBuild is the way in: it rebuilds the inventory from the snapshots, or issues
 * the default one, and then fillBuild places the items whose socket mark is set. ApplyBuild goes
 * the other way and stores a snapshot of each item it can describe. All state is static, so the
 * hangar and the flying shuttle see the same inventory. The default templates must be in place
 * before LoadBuild runs for a player without a save, or the inventory stays empty.
 */
#include "shuttle/items/stuff.h"

#include "core/common_log.h"
#include "shuttle/items/item_snapshot.h"

namespace Items {
namespace {

/// The data LoadBuild starts from when no general data is loaded.
GeneralSaver::GeneralData& freshData() {
    // Created at the first call and kept between calls, so changes made without general data last
    // until Reset overwrites them.
    static GeneralSaver::GeneralData data;
    return data;
}

std::string itemLabel(const Item& item) {
    return "\"" + (item.title.size() > 1 ? item.title[1] : item.key) + "\"";
}

}  // namespace

void Stuff::SetAllItems(std::vector<std::shared_ptr<Item>> items) {
    _allItems = std::move(items);
    for (std::size_t i = 0; i < _allItems.size(); ++i) {
        // A null entry keeps its place, so the numbers of the items after it do not shift.
        if (_allItems[i]) _allItems[i]->ID = static_cast<int>(i);
    }
}

GeneralSaver::GeneralData& Stuff::data() {
    if (generalData) return *generalData;
    return freshData();
}

ItemParts Stuff::GetItemParts() {
    if (!generalData || !generalData->itemParts) return {0, 0, 0, true};
    return *generalData->itemParts;
}

void Stuff::SetItemParts(const ItemParts& parts) {
    // The pointer is tested directly instead of going through data(), so a balance is not put into
    // the fallback data.
    if (!generalData) {
        Common::DebugLogError("Item parts cannot be stored: no general data is loaded");
        return;
    }
    generalData->itemParts = parts;
}

void Stuff::LoadInventory(const std::vector<ItemReflector>& snapshots) {
    inventory.clear();
    unreadableSnapshots.clear();
    for (const ItemReflector& s : snapshots) {
        std::string why;
        ItemPtr item = FakeItem(s, why);
        if (!item) {
            Common::DebugLogError("An inventory item cannot be loaded (" + why +
                                  "); it is kept in the save as it was");
            // Unreadable snapshots lose their place in the order: A, unreadable, C loads as A and
            // C, and is saved as A, C, unreadable.
            unreadableSnapshots.push_back(s);
            continue;
        }
        // Text in why together with an item is a warning; the item is still taken.
        if (!why.empty())
            Common::DebugLogWarning("Inventory item " + itemLabel(*item) + ": " + why);
        inventory.push_back(std::move(item));
    }
}

std::vector<ItemReflector> Stuff::SnapshotInventory() {
    std::vector<ItemReflector> out;
    out.reserve(inventory.size() + unreadableSnapshots.size());
    for (const ItemPtr& item : inventory) {
        if (!item) continue;
        if (auto s = item->Reflection()) out.push_back(std::move(*s));
    }
    out.insert(out.end(), unreadableSnapshots.begin(), unreadableSnapshots.end());
    return out;
}

void Stuff::issueDefaultInventory(GeneralSaver::GeneralData& general) {
    // The list exists from here on even if nothing can be issued. LoadBuild treats an empty list
    // like a missing one, so it tries again next time.
    general.saveInventory.emplace();
    if (!defaultInventory) {
        Common::DebugLogError("DEFAULT INVENTORY WAS NOT PREPARED!");
        return;
    }
    // Two guns marked 1 would compete for the same slot, so just the first gun is marked. Later
    // guns keep their template's own mark.
    bool gunMarked = false;
    for (const std::shared_ptr<Item>& t : *defaultInventory) {
        if (!t) continue;
        // The template keeps no mark: the socket is set for the copy's snapshot only.
        const int before = t->Socket;
        if (t->type == ItemTypes::Hulls) {
            t->Socket = 1;
        } else if (t->type == ItemTypes::Guns && !gunMarked) {
            t->Socket = 1;
            gunMarked = true;
        }
        ItemPtr m = t->Mutate(RarityTypes::Common);
        // Restored before the null check, so the shared template is put right even when no copy
        // was made.
        t->Socket = before;
        if (!m) continue;
        m->isInstance = true;
        const std::optional<ItemReflector> s = m->Reflection();
        if (!s) continue;
        general.saveInventory->push_back(*s);
        std::string why;
        // The live item is built from the stored snapshot, not from the copy, so a first run goes
        // through the same conversion as a later load.
        if (ItemPtr item = FakeItem(*s, why)) inventory.push_back(std::move(item));
    }
}

// Needs currentBuild to be set. Build and inventory share the item objects, and if two items name
// the same socket, the later one in the list wins.
void Stuff::fillBuild() {
    ShuttleBuild& build = *currentBuild;
    for (const ItemPtr& item : inventory) {
        if (!item || item->Socket == 0) continue;
        if (item->type == ItemTypes::Hulls) {
            build.hull = std::dynamic_pointer_cast<Hull>(item);
            continue;
        }
        // Marks count from 1 and slots from 0: mark 10 gives slot 9, while mark 11 gives slot 10
        // and is rejected, as is a negative mark.
        const int slot = item->Socket - 1;
        if (slot < 0 || static_cast<std::size_t>(slot) >= kSocketsPerKind) {
            // Ten sockets per kind; a mark beyond them cannot be placed.
            Common::DebugLogWarning("Inventory item " + itemLabel(*item) + " names socket " +
                                    std::to_string(item->Socket) + ", which no hull has");
            continue;
        }
        if (item->type == ItemTypes::Guns) {
            build.guns[slot] = std::dynamic_pointer_cast<GunDetail>(item);
        } else if (item->type == ItemTypes::Gadgets) {
            build.gadgets[slot] = std::dynamic_pointer_cast<Gadget>(item);
        }
    }
    if (build.hull) return;
    // With no marked hull, the first one in the inventory is fitted. It is marked too, so the next
    // snapshot records the choice.
    for (const ItemPtr& item : inventory) {
        if (item && item->type == ItemTypes::Hulls) {
            item->Socket = 1;
            build.hull = std::dynamic_pointer_cast<Hull>(item);
            return;
        }
    }
}

void Stuff::LoadBuild() {
    currentBuild = std::make_shared<ShuttleBuild>();
    GeneralSaver::GeneralData& general = data();
    if (general.saveInventory && !general.saveInventory->empty()) {
        LoadInventory(*general.saveInventory);
    } else {
        inventory.clear();
        unreadableSnapshots.clear();
    }
    if (general.itemParts) general.itemParts->IsDirty = true;
    // The test looks at the saved list, not the inventory, so a save with nothing but unreadable
    // snapshots does not receive the default items.
    if (!general.saveInventory || general.saveInventory->empty()) issueDefaultInventory(general);
    fillBuild();
}

void Stuff::ApplyBuild() {
    data().saveInventory = SnapshotInventory();
}

void Stuff::FreeData() {
    currentHullGadgetSockets.clear();
    currentHullWeaponSockets.clear();
    GadgetSockets.clear();
    WeaponSockets.clear();
}

void Stuff::ClearInventory() {
    GeneralSaver::GeneralData& general = data();
    if (!general.saveInventory) return;
    inventory.clear();
    unreadableSnapshots.clear();
    general.itemParts = ItemParts{0, 0, 0, true};
    general.saveInventory.reset();
    currentBuild.reset();
}

bool Stuff::Owns(const Item& item) {
    for (const ItemPtr& owned : inventory) {
        // Compares addresses, so an equal copy of an owned item does not count.
        if (owned.get() == &item) return true;
    }
    return false;
}

const Item* Stuff::EquippedLike(const Item& item) {
    if (!currentBuild) return nullptr;
    switch (item.type) {
        case ItemTypes::Hulls:
            return currentBuild->hull.get();
        case ItemTypes::Guns:
            for (const auto& gun : currentBuild->guns) {
                if (gun) return gun.get();
            }
            return nullptr;
        case ItemTypes::Gadgets:
            for (const auto& gadget : currentBuild->gadgets) {
                if (gadget) return gadget.get();
            }
            return nullptr;
    }
    return nullptr;
}

void Stuff::Reset() {
    rarityColors.clear();
    rarityNames.clear();
    currentBuild.reset();
    inventory.clear();
    defaultInventory.reset();
    FreeData();
    collectableItemPrefab.reset();
    // Drops the pointer alone; the data it pointed to is left as it is.
    generalData = nullptr;
    unreadableSnapshots.clear();
    freshData() = GeneralSaver::GeneralData{};
    _allItems.clear();
}

}  // namespace Items
