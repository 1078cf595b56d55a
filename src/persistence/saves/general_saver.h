#pragma once
// The general data in play: grade points, the item currency and the inventory's snapshots,
// which carry over between the modes. The loaded data stays here for the whole run, where the
// level, the grade menu and the hangar reach it.

#include <optional>
#include <string_view>

#include "persistence/stored/general_data.h"

namespace GeneralSaver {

/// The general data in memory: replaced by each LoadData, created by SaveData when missing.
inline std::optional<GeneralData> currentData;

/// The inventory's side of the general data, provided by the inventory: its items as
/// snapshots and back. Asked for as a service; missing, it is reported and the snapshots stay
/// as loaded.
class InventorySnapshots {
  public:
    static constexpr std::string_view kServiceName = "InventorySnapshots";
    virtual ~InventorySnapshots() = default;
    /// Replaces data.saveInventory by one snapshot per inventory item, in order.
    virtual void SaveInventory(GeneralData& /*data*/) {}
    /// Replaces the inventory by items made from data.saveInventory, in order.
    virtual void LoadInventory(const GeneralData& /*data*/) {}
};

/// Reads the file into currentData (applying it when asked). A missing file warns; an
/// unreadable one is set aside. Either way currentData becomes empty data, not applied.
GeneralData& LoadData(std::string_view saveName, bool applyLoadedData, bool loadInventory);
/// Collects grade points and inventory into currentData and writes it; false (the player
/// told, the old file kept) when the write failed.
bool SaveData(std::string_view saveName);
/// Deletes the save; a missing one only warns.
void DeleteData(std::string_view saveName);

/// Grade points, and the inventory's snapshots when asked.
void CollectData(GeneralData& data, bool saveInventory);
/// Grade points, and the inventory when asked.
void ApplyData(const GeneralData& data, bool loadInventory);

/// The item currency of currentData (created empty when missing).
Items::ItemParts& ItemParts();

}  // namespace GeneralSaver
