// The campaign files in play: recording completed levels, watched stories and dialogues,
// destroying the campaign.

#include <gtest/gtest.h>

#include "persistence/saves/campaign_progress.h"
#include "save_fixture.h"

namespace {

namespace cps = CampaignProgressSaver;

// A completed level whose ship carries one block, so that comparing sessions after a reload also
// covers the nested ship data.
cps::LevelData level(std::int32_t id, std::int64_t money) {
    cps::LevelData l;
    l.levelID = id;
    l.money = money;
    l.ship = ShipLayout::Ship{};
    l.ship->blocks->push_back({99, ShipLayout::SerializableCell({100, 100}), 0});
    return l;
}

// Reduces the campaign to its level ids in stored order, so one comparison checks both which
// levels are there and their sequence.
std::vector<std::int32_t> ids(const cps::CampaignData& data) {
    std::vector<std::int32_t> out;
    for (const auto& l : *data.levels) out.push_back(l.levelID);
    return out;
}

class CampaignFiles : public testing_support::SaveStateTest {};

TEST_F(CampaignFiles, ALevelCompletedAgainKeepsOnlyItsNewerRecordAtTheEnd) {
    EXPECT_TRUE(cps::AddAndSaveLevelToCurrentSession(level(1, 100)));
    EXPECT_TRUE(cps::AddAndSaveLevelToCurrentSession(level(2, 200)));
    // The result tells a new level (true) from a replaced one (false). The ids go from {1, 2} to
    // {2, 1}: the old record 1 is dropped and the new one appended.
    EXPECT_FALSE(cps::AddAndSaveLevelToCurrentSession(level(1, 150)));
    EXPECT_EQ(ids(*cps::currentSession), (std::vector<std::int32_t>{2, 1}));

    // What the file holds is what the session held.
    const cps::CampaignData inMemory = *cps::currentSession;
    // Loading replaces currentSession, which is why the copy is taken first.
    cps::LoadCampaignSave(cps::kFileName);
    EXPECT_EQ(*cps::currentSession, inMemory);
    ASSERT_NE(cps::FindLevel(*cps::currentSession, 1), nullptr);
    EXPECT_EQ(cps::FindLevel(*cps::currentSession, 1)->money, 150);
    EXPECT_EQ(cps::FindLevel(*cps::currentSession, 3), nullptr);
}

TEST_F(CampaignFiles, DestroyingRemovesBothFilesAndTheNextLoadIsEmpty) {
    cps::FastData::AddDialogueStoryWatched("intro", false);
    cps::AddAndSaveLevelToCurrentSession(level(1, 100));
    // The comparison depends on order: '.' sorts before 'F', so campaign.save comes first.
    EXPECT_EQ(files(), (std::vector<std::string>{"campaign.save", "campaignFastData.save"}));

    cps::DestroyCampaignSave(cps::kFileName);
    // After a destroy the session holds no value, so it must be loaded again before anything
    // dereferences it.
    EXPECT_FALSE(cps::currentSession.has_value());
    EXPECT_TRUE(files().empty());
    // A second destroy, with nothing to delete, is no error.
    cps::DestroyCampaignSave(cps::kFileName);

    cps::LoadCampaignSave(cps::kFileName);
    // With no file to read, loading still creates a session, with an empty level list.
    EXPECT_TRUE(cps::currentSession->levels->empty());
    EXPECT_TRUE(cps::FastData::currentData.dialoguesWatched->empty());
    EXPECT_TRUE(saves::TakeNotices().empty());  // missing files are normal
}

TEST_F(CampaignFiles, WatchedStoriesAndDialoguesAreStoredOnce) {
    cps::CampaignData data;
    cps::AddStoryAsWatched(data, 4);
    cps::AddStoryAsWatched(data, 4);
    cps::AddStoryAsWatched(data, 2);
    // The list keeps the order of first watching and is not sorted: 4, 4, 2 gives {4, 2}.
    EXPECT_EQ(*data.preLevelStoriesWatched, (std::vector<std::int32_t>{4, 2}));
    cps::ClearWatchedStories(data);
    EXPECT_TRUE(data.preLevelStoriesWatched->empty());

    cps::FastData::AddDialogueStoryWatched("boss", true);
    cps::FastData::AddDialogueStoryWatched("boss", true);
    // Wipes the copy in memory, so the single "boss" checked below can only come from the file.
    cps::FastData::currentData = {};
    cps::FastData::Load(cps::kFastDataFileName);
    EXPECT_EQ(*cps::FastData::currentData.dialoguesWatched, std::vector<std::string>{"boss"});
}

TEST_F(CampaignFiles, ACampaignWrittenFromAnotherPathKeepsItsStoredPath) {
    cps::CampaignData stored;
    stored.fileName = "/elsewhere/campaign.save";
    SaveFile::write(cps::kFileName, stored);
    // The path in the file wins over the one it was loaded from. Only a campaign that starts empty
    // gets the path of its own file, as the damaged-save cases check.
    EXPECT_EQ(cps::LoadCampaignData(cps::kFileName).fileName, "/elsewhere/campaign.save");
}

}  // namespace
