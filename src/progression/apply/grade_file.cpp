#include "progression/apply/grade_file.h"

#include <string>

#include "core/common_log.h"
#include "persistence/save_file.h"
#include "platform/log.h"

namespace GradeTree {
namespace {
std::string_view fileName(std::string_view saveName) {
    return saveName.empty() ? kFileName : saveName;
}
}  // namespace

GradesData LoadGrades(std::string_view saveName) {
    const std::string_view name = fileName(saveName);
    if (!SaveFile::exists(name)) {
        // Normal on a first start: the log file keeps it, the player's console line does not.
        platform::Log::warning("Save file doesn't exist.");
        return {};
    }
    std::optional<GradesData> read;
    try {
        read = SaveFile::read<GradesData>(name);
    } catch (const std::exception& e) {
        // The bought grades must not stop the level; the file is kept aside for the player.
        const std::string aside = SaveFile::setAside(name);
        Common::DebugLogError("The grades file cannot be read (" + std::string(e.what()) +
                              "); the grades start from 0" +
                              (aside.empty() ? std::string() : ", the file is kept as " + aside));
        return {};
    }
    if (!read) return {};
    if (read->GradeLevels.size() < GradesData::kSlots) {
        read->GradeLevels.resize(GradesData::kSlots, 0);
    }
    Common::DebugLog("Grades loaded successfully.");
    return *read;
}

bool SaveGrades(const GradesData& grades, std::string_view saveName) {
    try {
        SaveFile::write(fileName(saveName), grades);
    } catch (const std::exception& e) {
        Common::DebugLogError("The grades could not be saved: " + std::string(e.what()));
        return false;
    }
    Common::DebugLog("Data Saved");
    return true;
}

}  // namespace GradeTree
