/*
 * Stores and restores one endless run as a level number, money and the cruiser. Saving builds a
 * new record from the world each time, and loading can push money and cruiser back through
 * ApplyData. No run is kept in memory here, so the caller holds whatever LoadProgress returns.
 */
#include "persistence/saves/endless_saver.h"

#include "core/common_log.h"
#include "core/common_state.h"
#include "cruiser/layout/ship_saver.h"
#include "persistence/saves/save_guard.h"
#include "platform/log.h"

namespace EndlessSaver {

bool SaveProgress(std::string_view saveName, std::int32_t level) {
    EndlessWorldData data;
    data.level = level;
    data.money = Common::Money();
    data.ship = ShipSaver::CollectShipData();
    if (!saves::WriteOrTell(saveName, data, saves::SaveKind::Endless)) return false;
    Common::DebugLog("Endless mode game saved!");
    return true;
}

std::optional<EndlessWorldData> LoadProgress(std::string_view saveName, bool applyProgress) {
    if (!SaveFile::exists(saveName)) {
        // Normal on a first start: the log file keeps it, the player's console line does not.
        platform::Log::warning("Save file doesn't exist. FileName: " + SaveFile::path(saveName));
        return std::nullopt;
    }
    // Empty here means the file existed but was unreadable; the guard has already logged that and
    // queued the notice, so nothing is added.
    auto data = saves::ReadOrSetAside<EndlessWorldData>(saveName, saves::SaveKind::Endless);
    if (!data) return std::nullopt;
    if (applyProgress) ApplyData(*data);
    Common::DebugLog("Endless mode save loaded. Current level: " + std::to_string(data->level));
    return data;
}

void DeleteProgress(std::string_view saveName) {
    if (!SaveFile::remove(saveName)) {
        Common::DebugLogWarning("Error: tried to delete not existing endless save. Path: " +
                                SaveFile::path(saveName));
    }
}

void ApplyData(const EndlessWorldData& data) {
    Common::SetMoney(data.money);
    // A record without a cruiser leaves the one in the scene as it is.
    if (data.ship) ShipLayout::LoadShipToScene(*data.ship);
}

}  // namespace EndlessSaver
