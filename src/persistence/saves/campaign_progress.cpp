/*
 * Keeps the campaign in memory and in two files, one for the session and one for the dialogue
 * stories. Loading and saving a campaign handle the dialogue file first, so the two travel
 * together. Completed levels go into currentSession and are written at once, while GetThisLevel
 * and ApplyToWorld convert between the running world and a level record. Disk faults are handled
 * by the save guard, which leaves these functions to deal with an empty result or false.
 */
#include "persistence/saves/campaign_progress.h"

#include <algorithm>

#include "core/common_log.h"
#include "core/common_state.h"
#include "cruiser/layout/ship_saver.h"
#include "persistence/saves/save_guard.h"

namespace CampaignProgressSaver {

using saves::SaveKind;

void LoadCampaignSave(std::string_view fileName) {
    currentSession = LoadCampaignData(fileName);
}

bool SaveCampaignData(const CampaignData& data, std::string_view fileName) {
    // The result is held back rather than returned at once, so a failed dialogue write doesn't
    // stop the campaign from being written. True needs both writes to succeed.
    const bool dialogues = FastData::Save(kFastDataFileName);
    if (!saves::WriteOrTell(fileName, data, SaveKind::Campaign)) return false;
    Common::DebugLog("Progress Saved");
    return dialogues;
}

void DestroyCampaignSave(std::string_view fileName) {
    currentSession.reset();
    SaveFile::remove(fileName);
    FastData::DestroySave(kFastDataFileName);
}

CampaignData LoadCampaignData(std::string_view fileName) {
    FastData::Load(kFastDataFileName);
    CampaignData fresh;
    fresh.fileName = SaveFile::path(fileName);
    // A missing file gives a campaign without a path; fresh, which carries the path, is returned
    // only when the file existed but could not be read.
    if (!SaveFile::exists(fileName)) return CampaignData{};
    if (auto stored = saves::ReadOrSetAside<CampaignData>(fileName, SaveKind::Campaign)) {
        return std::move(*stored);
    }
    Common::DebugLog("Err reading campaign file. Path: " + fresh.fileName);
    return fresh;
}

bool AddAndSaveLevelToCurrentSession(LevelData lvl) {
    if (!currentSession) currentSession.emplace();
    // Stays true when there is no level list yet, since then no record can exist.
    bool isNew = true;
    auto& levels = currentSession->levels;
    if (!levels) {
        levels.emplace();
    } else {
        const auto before = levels->size();
        // The list shrinks only if the level had a record. With levels 1, 2, 3 and a new record
        // for 2, the size drops from 3 to 2, isNew becomes false and the final order is 1, 3, 2.
        std::erase_if(*levels, [&](const LevelData& l) { return l.levelID == lvl.levelID; });
        isNew = levels->size() == before;
    }
    levels->push_back(std::move(lvl));
    // The returned flag is about the record alone; a failed write reaches the player through the
    // guard's notice.
    SaveCampaignData(*currentSession, kFileName);
    return isNew;
}

void AddStoryAsWatched(CampaignData& data, std::int32_t levelID) {
    if (!data.preLevelStoriesWatched) data.preLevelStoriesWatched.emplace();
    auto& watched = *data.preLevelStoriesWatched;
    // The search keeps each level at most once, in the order first watched.
    if (std::find(watched.begin(), watched.end(), levelID) == watched.end()) {
        watched.push_back(levelID);
    }
}

void ClearWatchedStories(CampaignData& data) {
    // Leaves a list that is present but empty, not an absent one.
    data.preLevelStoriesWatched.emplace();
}

// The pointer refers into data.levels, so don't keep it across a change to that list, such as
// AddAndSaveLevelToCurrentSession on the same session.
const LevelData* FindLevel(const CampaignData& data, std::int32_t levelID) {
    if (!data.levels) return nullptr;
    for (const LevelData& l : *data.levels) {
        if (l.levelID == levelID) return &l;
    }
    return nullptr;
}

LevelData GetThisLevel(std::int32_t levelID) {
    LevelData data;
    data.score = Common::score;
    data.levelID = levelID;
    data.money = Common::Money();
    data.ship = ShipSaver::CollectShipData();
    return data;
}

void ApplyToWorld(const LevelData& data) {
    if (data.ship) ShipLayout::LoadShipToScene(*data.ship);
    Common::SetMoney(data.money);
}

namespace FastData {

void Load(std::string_view fileName) {
    // Cleared before the file is looked at, so a missing or unreadable file leaves no names from
    // an earlier campaign.
    currentData = Data{};
    if (SaveFile::exists(fileName)) {
        if (auto stored = saves::ReadOrSetAside<Data>(fileName, SaveKind::CampaignDialogues)) {
            currentData = std::move(*stored);
        } else {
            Common::DebugLog("Err reading campaignFastData file. Path: " +
                             SaveFile::path(fileName));
        }
    }
    Common::DebugLog("CampaignFastData loaded");
}

bool Save(std::string_view fileName) {
    if (!saves::WriteOrTell(fileName, currentData, SaveKind::CampaignDialogues)) return false;
    Common::DebugLog("CampaignFastData Saved");
    return true;
}

void DestroySave(std::string_view fileName) {
    SaveFile::remove(fileName);
    Common::DebugLog("CampaignFastData destroyed!");
}

void AddDialogueStoryWatched(const std::string& targetName, bool saveImmediately) {
    if (!currentData.dialoguesWatched) currentData.dialoguesWatched.emplace();
    auto& names = *currentData.dialoguesWatched;
    if (std::find(names.begin(), names.end(), targetName) == names.end()) {
        names.push_back(targetName);
    }
    if (saveImmediately) Save(kFastDataFileName);
}

}  // namespace FastData
}  // namespace CampaignProgressSaver
