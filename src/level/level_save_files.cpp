#include "level/level_save_files.h"

#include "core/common_log.h"
#include "core/common_state.h"
#include "enemies/level_manager.h"
#include "persistence/saves/campaign_progress.h"
#include "persistence/saves/endless_saver.h"
#include "persistence/saves/general_saver.h"
#include "progression/panels/bought_levels.h"
#include "shuttle/items/stuff.h"

namespace {

// The campaign level the driver plays, or null in endless mode and past the campaign's end
// (the last level's own record is already stored then).
const Level* currentLevel(const LevelManager* driver) {
    if (!driver || !driver->thisLevel || *driver->thisLevel >= driver->levels.size() ||
        driver->CampaignEnded()) {
        return nullptr;
    }
    return &driver->levels[*driver->thisLevel];
}

// The level chosen to start in the campaign, or null.
const Level* chosenCampaignLevel(const LevelManager* driver) {
    const LevelChoice& choice = LevelManager::chosenLevel;
    if (!driver || choice.endless || Common::endlessMode || choice.number < 0 ||
        static_cast<std::size_t>(choice.number) >= driver->levels.size()) {
        return nullptr;
    }
    return &driver->levels[static_cast<std::size_t>(choice.number)];
}

}  // namespace

void LevelSaveFiles::SaveGeneral(const std::string& fileName) {
    GeneralSaver::SaveData(fileName);
}

void LevelSaveFiles::SaveEndless(const std::string& fileName) {
    const LevelManager* d = driver.get();
    EndlessSaver::SaveProgress(fileName, d ? d->thisLevelNumber : 0);
    panels::SaveBoughtLevels();
}

void LevelSaveFiles::DeleteEndlessProgress(const std::string& fileName) {
    EndlessSaver::DeleteProgress(fileName);
}

void LevelSaveFiles::StoreCampaignRecord() {
    const LevelManager* d = driver.get();
    const Level* level = currentLevel(d);
    if (!level) return;
    for (const Level& other : d->levels) {
        if (other.ID == level->previousID) {
            RecordCompletedLevel(other.ID);
            return;
        }
    }
}

bool LevelSaveFiles::RecordCompletedLevel(int levelID) {
    if (!CampaignProgressSaver::AddAndSaveLevelToCurrentSession(
            CampaignProgressSaver::GetThisLevel(levelID))) {
        return false;
    }
    panels::SaveBoughtLevels();
    return true;
}

namespace level {

void LoadGeneralAtStart() {
    // The inventory is rebuilt from the loaded snapshots by the build step that follows, so
    // the loaded data is handed to it rather than applied here.
    Items::Stuff::generalData = &GeneralSaver::LoadData(GeneralSaver::kFileName, true, false);
}

void LoadProgressAtStart(LevelManager* driver) {
    if (Common::endlessMode || LevelManager::chosenLevel.endless) {
        if (auto run = EndlessSaver::LoadProgress(EndlessSaver::kFileName, true)) {
            if (driver) driver->resumedLevel = run->level;
        }
        return;
    }
    Common::LevelComplete = false;
    if (!CampaignProgressSaver::currentSession) {
        CampaignProgressSaver::LoadCampaignSave(CampaignProgressSaver::kFileName);
    }
    const Level* selected = chosenCampaignLevel(driver);
    if (!selected) return;
    const auto* record = CampaignProgressSaver::FindLevel(*CampaignProgressSaver::currentSession,
                                                          selected->previousID);
    if (!record) return;
    CampaignProgressSaver::ApplyToWorld(*record);
    Common::DebugLog("Campaign record of level " + std::to_string(record->levelID) +
                     " applied: money " + std::to_string(record->money));
}

}  // namespace level
