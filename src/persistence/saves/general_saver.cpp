/*
 * Holds the data shared between modes in currentData and moves it between the file, the global
 * grade points and the inventory service. LoadData and SaveData are the file ends, and ApplyData
 * and CollectData are the world ends. Functions that need the data create it when absent, so
 * callers needn't load first.
 */
#include "persistence/saves/general_saver.h"

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/services/service.h"
#include "persistence/saves/save_guard.h"
#include "platform/log.h"

namespace GeneralSaver {

GeneralData& LoadData(std::string_view saveName, bool applyLoadedData, bool loadInventory) {
    // Ends the life of the old data, so references from an earlier LoadData or ItemParts call must
    // not be used afterwards.
    currentData.reset();
    if (SaveFile::exists(saveName)) {
        currentData = saves::ReadOrSetAside<GeneralData>(saveName, saves::SaveKind::General);
        if (currentData) {
            if (applyLoadedData) ApplyData(*currentData, loadInventory);
            Common::DebugLog("General save loaded");
        }
    } else {
        // Normal on a first start: the log file keeps it, the player's console line does not.
        platform::Log::warning("General save file doesn't exist. FileName: " +
                               SaveFile::path(saveName));
    }
    // Filled in only after the apply step, so empty data never overwrites the grade points or
    // inventory in play.
    if (!currentData) currentData.emplace();
    return *currentData;
}

bool SaveData(std::string_view saveName) {
    if (!currentData) currentData.emplace();
    // Only grade points and inventory are refreshed; the item currency is written as it stands in
    // currentData, where ItemParts() hands it out for editing.
    CollectData(*currentData, true);
    if (!saves::WriteOrTell(saveName, *currentData, saves::SaveKind::General)) return false;
    Common::DebugLog("General data saved!");
    return true;
}

void DeleteData(std::string_view saveName) {
    if (!SaveFile::remove(saveName)) {
        Common::DebugLogWarning("Error: tried to delete not existing generalData save. Path: " +
                                SaveFile::path(saveName));
    }
}

void CollectData(GeneralData& data, bool saveInventory) {
    data.gradePoints = Common::GradePoints();
    if (saveInventory) services::service<InventorySnapshots>().SaveInventory(data);
}

void ApplyData(const GeneralData& data, bool loadInventory) {
    Common::SetGradePoints(data.gradePoints);
    if (loadInventory && data.saveInventory) {
        services::service<InventorySnapshots>().LoadInventory(data);
    }
}

Items::ItemParts& ItemParts() {
    if (!currentData) currentData.emplace();
    if (!currentData->itemParts) currentData->itemParts.emplace();
    return *currentData->itemParts;
}

}  // namespace GeneralSaver
