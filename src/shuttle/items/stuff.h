#pragma once
// What the player owns and flies, for the whole run: the item archive's tables, the inventory
// of item instances, the current shuttle build, and the hangar's socket lists. The build is
// never stored by itself: it is rebuilt from the inventory's socket marks at every LoadBuild.
//
// The general save meets it through the general data in memory: the saver points generalData
// at what it read from "general.save" before the level's bootstrap runs LoadBuild (which reads
// the snapshots, or issues the default inventory into them), and calls ApplyBuild (or takes
// SnapshotInventory) before it writes the file. Pickups keep that data up to date as well.

#include <array>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "help/multi_lang.h"
#include "persistence/stored/general_data.h"
#include "platform/clone.h"
#include "shuttle/items/item.h"

namespace Items {

/// Sockets per kind; a socket mark above this cannot be placed.
inline constexpr std::size_t kSocketsPerKind = 10;

/// The current fitting: slot i holds the item whose Socket is i + 1.
struct ShuttleBuild {
    std::shared_ptr<Hull> hull;
    std::array<std::shared_ptr<GunDetail>, kSocketsPerKind> guns{};
    std::array<std::shared_ptr<Gadget>, kSocketsPerKind> gadgets{};
};

struct Stuff {
    static inline std::vector<glm::vec4> rarityColors;
    static inline std::vector<MLString> rarityNames;
    static inline std::shared_ptr<ShuttleBuild> currentBuild;
    static inline std::vector<ItemPtr> inventory;
    /// Templates issued to a player without a saved inventory; none until the archive is
    /// installed.
    static inline std::optional<std::vector<std::shared_ptr<Item>>> defaultInventory;
    static inline std::vector<platform::Ref<platform::Node>> currentHullGadgetSockets;
    static inline std::vector<platform::Ref<platform::Node>> currentHullWeaponSockets;
    static inline std::vector<platform::Ref<platform::Node>> GadgetSockets;
    static inline std::vector<platform::Ref<platform::Node>> WeaponSockets;
    static inline std::shared_ptr<const platform::Template> collectableItemPrefab;
    /// The general data in memory. The general saver loads "general.save" into it; null when
    /// none is loaded, and then LoadBuild starts from fresh data of its own.
    static inline GeneralSaver::GeneralData* generalData = nullptr;
    /// Snapshots of the saved inventory that name no template of this archive: kept aside so
    /// the next save writes them back unchanged instead of losing them.
    static inline std::vector<ItemReflector> unreadableSnapshots;

    static const std::vector<std::shared_ptr<Item>>& allItems() { return _allItems; }
    /// Stores the templates and numbers them by their position.
    static void SetAllItems(std::vector<std::shared_ptr<Item>> items);

    /// The parts balance: zero (not stored) without general data.
    static ItemParts GetItemParts();
    /// Stores the balance into the general data; refused (logged) without it.
    static void SetItemParts(const ItemParts& parts);

    /// Rebuilds the inventory from the general data's snapshots (issuing the default
    /// inventory when there are none) and the build from the inventory's socket marks.
    static void LoadBuild();
    /// Writes every inventory item's snapshot into the general data, so the sockets chosen
    /// reach the next save.
    static void ApplyBuild();
    /// Clears the hangar's socket lists.
    static void FreeData();
    /// Empties the inventory and balance and forgets the build; the next LoadBuild issues the
    /// default inventory again.
    static void ClearInventory();

    // --- the general save's seam ---------------------------------------------------------
    /// The inventory, one instance per snapshot in stored order.
    static void LoadInventory(const std::vector<ItemReflector>& snapshots);
    /// One snapshot per inventory item in list order, then the unreadable ones kept aside.
    static std::vector<ItemReflector> SnapshotInventory();

    /// Whether the item is one of the inventory's (a build may outlive an item sold since).
    static bool Owns(const Item& item);
    /// The equipped item of the same kind as item: the hull, or the gun or gadget of the
    /// first fitted socket; null when none is fitted.
    static const Item* EquippedLike(const Item& item);

    /// Everything back to the state of a new run (tests and scene resets).
    static void Reset();

  private:
    static inline std::vector<std::shared_ptr<Item>> _allItems;
    static GeneralSaver::GeneralData& data();
    static void issueDefaultInventory(GeneralSaver::GeneralData& general);
    static void fillBuild();
};

}  // namespace Items
