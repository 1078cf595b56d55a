#pragma once
// The campaign files in play: the loaded campaign (the cruiser and money at the end of each
// completed level, the watched pre-level stories) and the dialogue stories already played.

#include <optional>
#include <string>
#include <string_view>

#include "persistence/stored/campaign_data.h"

namespace CampaignProgressSaver {

/// The loaded campaign; none until first loaded, and after DestroyCampaignSave.
inline std::optional<CampaignData> currentSession;

/// currentSession = LoadCampaignData(fileName).
void LoadCampaignSave(std::string_view fileName);
/// Writes the dialogue list, then the campaign; false (the player told, the old files kept)
/// when a write failed.
bool SaveCampaignData(const CampaignData& data, std::string_view fileName);
/// Forgets the campaign and deletes both campaign files.
void DestroyCampaignSave(std::string_view fileName);

/// Loads the dialogue list, then the campaign: an empty campaign when the file is missing, the
/// stored one otherwise. An unreadable file is set aside and an empty campaign (naming the
/// path) comes back.
CampaignData LoadCampaignData(std::string_view fileName);
/// Replaces the record of lvl's level on currentSession (creating an empty session when none
/// is loaded), appends it and saves. Returns whether the level had no record before.
bool AddAndSaveLevelToCurrentSession(LevelData lvl);
/// Not saved by itself.
void AddStoryAsWatched(CampaignData& data, std::int32_t levelID);
void ClearWatchedStories(CampaignData& data);
/// The record of a level, or null.
const LevelData* FindLevel(const CampaignData& data, std::int32_t levelID);

/// The world now as the record of that level: the cruiser layout, the money and the score.
LevelData GetThisLevel(std::int32_t levelID);
/// Rebuilds the stored cruiser, then takes its money.
void ApplyToWorld(const LevelData& data);

namespace FastData {
using Data = CampaignData::FastData;
/// The dialogue stories already played, replaced by each campaign load.
inline Data currentData;

void Load(std::string_view fileName);
bool Save(std::string_view fileName);
void DestroySave(std::string_view fileName);
/// Adds the name unless present; saves at once when asked.
void AddDialogueStoryWatched(const std::string& targetName, bool saveImmediately);
}  // namespace FastData

}  // namespace CampaignProgressSaver
