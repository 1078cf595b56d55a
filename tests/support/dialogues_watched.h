#pragma once
// Tests of the battle itself start as a player who has seen every dialogue: the briefings
// would otherwise slow the level to 1 % until tapped away.

#include <filesystem>
#include <string>

#include "persistence/saves/campaign_progress.h"
#include "platform/files.h"
#include "story/story_library.h"

namespace test_support {

/// Writes the quick campaign data of the current data directory with every dialogue watched.
inline void markDialoguesWatched() {
    std::filesystem::create_directories(platform::files::dataDirectory());
    auto& names = CampaignProgressSaver::FastData::currentData.dialoguesWatched;
    names.emplace();
    for (const auto& [name, story] : Story::stories().stories()) {
        if (story.def.storyType == Story::StoryTypes::Dialogue) names->push_back(name);
    }
    CampaignProgressSaver::FastData::Save("campaignFastData.save");
}

/// The same for another data directory, leaving the current one as it was.
inline void markDialoguesWatched(const std::filesystem::path& dataDirectory) {
    const std::string before = platform::files::dataDirectory();
    platform::files::setDataDirectory(dataDirectory.string());
    markDialoguesWatched();
    platform::files::setDataDirectory(before);
}

}  // namespace test_support
