#pragma once
// A fresh data folder and fresh save state (loaded data, notices, money and grade points) for
// each test.

#include <filesystem>
#include <string>
#include <vector>

#include "core/common_state.h"
#include "data_folder.h"
#include "persistence/saves/campaign_progress.h"
#include "persistence/saves/general_saver.h"
#include "persistence/saves/save_guard.h"

namespace testing_support {

class SaveStateTest : public DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        DataFolderTest::TearDown();
    }

    /// The names of the files in the data folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    static void reset() {
        CampaignProgressSaver::currentSession.reset();
        CampaignProgressSaver::FastData::currentData = {};
        GeneralSaver::currentData.reset();
        saves::ResetNotices();
        Common::SetMoney(0);
        Common::SetGradePoints(0);
    }
};

}  // namespace testing_support
