#pragma once
// The level's save files: the provider of LevelSaves on the battle scene, and the loading of
// the saves when the level starts.

#include <string>

#include "core/services/level_saves.h"
#include "platform/behaviour.h"
#include "platform/clone.h"

class LevelManager;

class LevelSaveFiles : public platform::Cloneable<LevelSaveFiles>, public LevelSaves {
  public:
    std::string_view typeName() const override { return "LevelSaveFiles"; }

    /// The level driver whose levels and level number the saves record.
    platform::Ref<LevelManager> driver;

    void SaveGeneral(const std::string& fileName) override;
    void SaveEndless(const std::string& fileName) override;
    void DeleteEndlessProgress(const std::string& fileName) override;
    void StoreCampaignRecord() override;
    bool RecordCompletedLevel(int levelID) override;
};

namespace level {

/// The general data, applied with its grade points and inventory.
void LoadGeneralAtStart();
/// In endless mode the saved run (its money, cruiser and level to play); in the campaign the
/// record of the chosen level's previous level (its cruiser and money), loading the campaign
/// when none is loaded.
void LoadProgressAtStart(LevelManager* driver);

}  // namespace level
