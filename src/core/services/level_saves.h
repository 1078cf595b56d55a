#pragma once
// What leaving a level, or losing its core, asks of the save files.

#include <string>
#include <string_view>

class LevelSaves {
  public:
    static constexpr std::string_view kServiceName = "LevelSaves";
    virtual ~LevelSaves() = default;

    /// Grade points, item parts and inventory to the file of that name.
    virtual void SaveGeneral(const std::string& /*fileName*/) {}
    /// The endless run's progress to the file of that name.
    virtual void SaveEndless(const std::string& /*fileName*/) {}
    /// Deletes the endless run's progress file of that name.
    virtual void DeleteEndlessProgress(const std::string& /*fileName*/) {}
    /// When the level driver's current level has a previous level in its list, stores the
    /// world as that level's record and saves the campaign data.
    virtual void StoreCampaignRecord() {}
    /// Stores the world as the record of the completed campaign level of that ID and saves the
    /// campaign data; true when the level had no record before.
    virtual bool RecordCompletedLevel(int /*levelID*/) { return false; }
};
