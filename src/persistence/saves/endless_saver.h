#pragma once
// The endless run in play: saved after each passed endless level, loaded when the battle
// starts in endless mode, deleted when the run's core is lost.

#include <cstdint>
#include <optional>
#include <string_view>

#include "persistence/stored/endless_world_data.h"

namespace EndlessSaver {

/// Collects the level to play next, the money and the cruiser, and writes them; false (the
/// player told, the old file kept) when the write failed.
bool SaveProgress(std::string_view saveName, std::int32_t level);
/// Nothing (with a warning) when there is no save. An unreadable save is set aside and counts
/// as none, so the run starts anew instead of failing the level. With applyProgress, money and
/// cruiser are applied here; the caller takes `level` for its level driver.
std::optional<EndlessWorldData> LoadProgress(std::string_view saveName, bool applyProgress);
/// Deletes the save; a missing one only warns.
void DeleteProgress(std::string_view saveName);
/// Money and cruiser; the level number belongs to the level driver.
void ApplyData(const EndlessWorldData& data);

}  // namespace EndlessSaver
