// A save file that cannot be read costs the player nothing: it is set aside beside itself, the
// game goes on with empty data for that file only, and a notice names what was reset.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/system_language.h"
#include "persistence/saves/campaign_progress.h"
#include "persistence/saves/endless_saver.h"
#include "persistence/saves/general_saver.h"
#include "persistence/saves/settings_at_start.h"
#include "platform/files.h"
#include "save_fixture.h"

namespace {

namespace cps = CampaignProgressSaver;
using Bytes = std::vector<std::uint8_t>;

struct SaveCase {
    const char* file;
    saves::SaveKind kind;
    std::function<void()> writeGood;
    /// A root of another class, written under this file's name.
    std::function<void()> writeForeign;
    /// Loads the file as the game does; true when it came back empty.
    std::function<bool()> loadsEmpty;
};

const std::vector<SaveCase>& saveCases() {
    static const std::vector<SaveCase> cases = {
        {"campaign.save", saves::SaveKind::Campaign,
         [] {
             cps::CampaignData d;
             d.levels->push_back({ShipLayout::Ship{}, 50, 1, 0});
             SaveFile::write(cps::kFileName, d);
         },
         [] { SaveFile::write(cps::kFileName, Settings{}); },
         [] {
             cps::LoadCampaignSave(cps::kFileName);
             return cps::currentSession->levels->empty() &&
                    cps::currentSession->fileName == SaveFile::path(cps::kFileName);
         }},
        {"campaignFastData.save", saves::SaveKind::CampaignDialogues,
         [] {
             cps::CampaignData::FastData d;
             d.dialoguesWatched->push_back("intro");
             SaveFile::write(cps::kFastDataFileName, d);
         },
         [] { SaveFile::write(cps::kFastDataFileName, cps::CampaignData{}); },
         [] {
             cps::FastData::Load(cps::kFastDataFileName);
             return cps::FastData::currentData.dialoguesWatched->empty();
         }},
        {"endless.save", saves::SaveKind::Endless,
         [] {
             SaveFile::write(EndlessSaver::kFileName, EndlessSaver::EndlessWorldData{3, 900, {}});
         },
         [] { SaveFile::write(EndlessSaver::kFileName, GeneralSaver::GeneralData{}); },
         [] {
             return !EndlessSaver::LoadProgress(EndlessSaver::kFileName, true) &&
                    Common::Money() == 0;
         }},
        {"general.save", saves::SaveKind::General,
         [] {
             GeneralSaver::GeneralData d;
             d.gradePoints = 5;
             SaveFile::write(GeneralSaver::kFileName, d);
         },
         [] { SaveFile::write(GeneralSaver::kFileName, EndlessSaver::EndlessWorldData{}); },
         [] {
             return GeneralSaver::LoadData(GeneralSaver::kFileName, true, true) ==
                        GeneralSaver::GeneralData{} &&
                    Common::GradePoints() == 0;
         }},
        {"settings.save", saves::SaveKind::Settings,
         [] {
             SaveFile::write(Settings::kFileName, Settings{Language::Eng, 0.5f, 0.5f, 0.5f});
         },
         [] { SaveFile::write(Settings::kFileName, GeneralSaver::GeneralData{}); },
         // No readable file: the language of the system until the player picks one.
         [] {
             return !saves::ApplyStoredSettings() &&
                    Common::GetLanguage() == core::SystemLanguage();
         }},
    };
    return cases;
}

struct Damage {
    const char* name;
    /// Changes the good file's bytes; empty means the foreign root is written instead.
    std::function<void(Bytes&)> apply;
};

const Damage kDamages[] = {
    {"truncated", [](Bytes& b) { b.resize(b.size() / 2); }},
    // The first byte names the header record; flipped, no record starts the file.
    {"bit-flipped", [](Bytes& b) { b[0] ^= 0x40; }},
    {"wrong root class", nullptr},
    // The header's major version, after the record type and two ids.
    {"newer version", [](Bytes& b) { b[9] = 2; }},
};

class DamagedSaves : public testing_support::SaveStateTest {
  protected:
    Bytes bytesOf(const std::string& file) const {
        return *platform::files::readAll((folder_ / file).string());
    }
    void put(const std::string& file, const Bytes& b) const {
        std::ofstream(folder_ / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
};

TEST_F(DamagedSaves, AreSetAsideAndStartAnewWithANotice) {
    for (const SaveCase& save : saveCases()) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(save.file) + ", " + damage.name);
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directories(folder_);
            SaveFile::write("bystander.save", Settings{Language::Eng, 1, 1, 1});
            if (damage.apply) {
                save.writeGood();
                Bytes b = bytesOf(save.file);
                damage.apply(b);
                put(save.file, b);
            } else {
                save.writeForeign();
            }
            const Bytes damaged = bytesOf(save.file);

            EXPECT_TRUE(save.loadsEmpty());
            const std::vector<std::string> left = files();
            ASSERT_EQ(left.size(), 2u);
            EXPECT_EQ(left[0], "bystander.save");
            EXPECT_TRUE(left[1].starts_with(std::string(save.file) + ".damaged-")) << left[1];
            EXPECT_EQ(bytesOf(left[1]), damaged);
            EXPECT_EQ(saves::TakeNotices(),
                      (std::vector<saves::Notice>{{saves::Notice::What::Reset, save.kind}}));
        }
    }
}

TEST_F(DamagedSaves, TwoDamagedFilesInOneSecondAreBothKept) {
    for (int i = 0; i < 2; ++i) {
        put("campaign.save", Bytes{0, 1, 2});
        cps::LoadCampaignSave(cps::kFileName);
    }
    const std::vector<std::string> left = files();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NE(left[0], left[1]);
    EXPECT_EQ(saves::TakeNotices().size(), 2u);
}

}  // namespace
