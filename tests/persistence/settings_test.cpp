// The settings record, its exchange with the global state and "settings.save".

#include "persistence/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/common_state.h"
#include "data_folder.h"
#include "persistence/save_file.h"

namespace {

// Gives each test its own data folder and puts the global settings back afterwards, since Common
// outlives a single test.
class SettingsTest : public testing_support::DataFolderTest {
  protected:
    // Common::SendStatistics is not among the values put back here, so a test that changes it has
    // to restore it itself.
    void TearDown() override {
        Common::SetLanguage(Language::Rus);
        Common::SetGlobalVolume(1);
        Common::SetMusicVolume(1);
        Common::SetSFXVolume(1);
        DataFolderTest::TearDown();
    }

    // Sets the state that Save reads. Tests call it before Save, because values put into the
    // record's language and volumes beforehand would be overwritten.
    static void setCommon(Language language, float global, float music, float sfx) {
        Common::SetLanguage(language);
        Common::SetGlobalVolume(global);
        Common::SetMusicVolume(music);
        Common::SetSFXVolume(sfx);
    }
};

// These defaults differ from the full volume that TearDown leaves in Common: making a record does
// not copy the global state.
TEST_F(SettingsTest, ANewRecordIsRussianAndSilent) {
    const Settings s;
    EXPECT_EQ(s.language, Language::Rus);
    EXPECT_EQ(s.GlobalVolume, 0.0f);
    EXPECT_EQ(s.MusicVolume, 0.0f);
    EXPECT_EQ(s.SFXVolume, 0.0f);
}

TEST_F(SettingsTest, SaveStoresTheSettingsInEffectAndLoadBringsThemBack) {
    // The folder is still empty here. A missing file gives an empty optional, not an error.
    EXPECT_FALSE(Settings::Load().has_value());
    // Three different volumes, so that two members swapped on the way out or in would show.
    setCommon(Language::Eng, 0.25f, 0.5f, 0.75f);
    Settings s;  // its own values are replaced by the current ones
    s.Save();
    EXPECT_TRUE(std::filesystem::exists(folder_ / "settings.save"));
    const std::optional<Settings> loaded = Settings::Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->language, Language::Eng);
    EXPECT_EQ(loaded->GlobalVolume, 0.25f);
    EXPECT_EQ(loaded->MusicVolume, 0.5f);
    EXPECT_EQ(loaded->SFXVolume, 0.75f);
}

// Apply is the opposite of Save: it copies from the record into Common and needs no file.
TEST_F(SettingsTest, ApplyWritesTheRecordIntoTheGlobalState) {
    Settings s;
    s.language = Language::Eng;
    s.GlobalVolume = 0.1f;
    s.MusicVolume = 0.2f;
    s.SFXVolume = 0.3f;
    s.Apply();
    EXPECT_EQ(Common::GetLanguage(), Language::Eng);
    EXPECT_EQ(Common::GlobalVolume(), 0.1f);
    EXPECT_EQ(Common::MusicVolume(), 0.2f);
    EXPECT_EQ(Common::SFXVolume(), 0.3f);
}

TEST_F(SettingsTest, StoredAsOneSettingsRecordWithTheEnumerationByValue) {
    setCommon(Language::Eng, 1, 1, 0.75f);
    Settings().Save();
    // Reads the raw bytes and parses them as a plain graph, so the stored names and types are
    // checked without the help of the Settings reader.
    const auto bytes = SaveFile::readBytes(Settings::kFileName);
    ASSERT_TRUE(bytes.has_value());
    const nrbf::Graph g = nrbf::read(*bytes, "settings.save");
    const auto& root = *static_cast<const nrbf::ClassObject*>(g.root);
    EXPECT_EQ(root.info->name, "Settings");
    using nrbf::MemberType;
    using nrbf::PrimitiveType;
    // The comparison covers names, types and order. The language is declared as a plain Int32, not
    // as a record of its own.
    const std::vector<nrbf::Member> members = {
        {"language", MemberType::of(PrimitiveType::Int32)},
        {"GlobalVolume", MemberType::of(PrimitiveType::Single)},
        {"MusicVolume", MemberType::of(PrimitiveType::Single)},
        {"SFXVolume", MemberType::of(PrimitiveType::Single)},
        {"firstRunHintSeen", MemberType::of(PrimitiveType::Boolean)},
        {"sendStatistics", MemberType::of(PrimitiveType::Boolean)},
        {"languageChosen", MemberType::of(PrimitiveType::Boolean)},
    };
    EXPECT_EQ(root.info->members, members);
    // Values stand in the same order as the members, so index 0 is the language, with 1 for Eng,
    // and index 3 is SFXVolume, the only volume set to 0.75.
    EXPECT_EQ(*root.values[0].get<std::int32_t>(), 1);
    EXPECT_EQ(*root.values[3].get<float>(), 0.75f);
}

TEST_F(SettingsTest, CloneIsAnIndependentCopy) {
    Settings s;
    s.MusicVolume = 0.3f;
    Settings copy = s.Clone();
    EXPECT_EQ(copy, s);
    copy.MusicVolume = 0.9f;
    EXPECT_EQ(s.MusicVolume, 0.3f);
}

TEST_F(SettingsTest, ADamagedFileIsPassedOnAsAnError) {
    std::ofstream(folder_ / "settings.save", std::ios::binary) << "\x00\x01garbage";
    // Load keeps two cases apart: no file gives an empty optional, while a file the reader cannot
    // accept throws.
    EXPECT_THROW(Settings::Load(), nrbf::FormatError);
}

}  // namespace

namespace {

// The record as files written before the first-run mark hold it.
struct OldSettings {
    // Has the first four members of Settings and none of the three later Booleans, so it can play
    // both an old file and an old reader.
    Language language = Language::Rus;
    float GlobalVolume = 0, MusicVolume = 0, SFXVolume = 0;
};

}  // namespace

// A specialization has to stand in a namespace that encloses nrbf, so the unnamed namespace is
// closed before it and opened again after it.
template <>
struct nrbf::Schema<OldSettings> {
    // The same class name as the real record, since a reader accepts only a root of its own class.
    // Without it neither type could read the other's file.
    static constexpr std::string_view name = "Settings";
    // Self is deduced, so one list of fields serves both a const record being written and a
    // changeable one being read.
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("language", s.language);
        io.field("GlobalVolume", s.GlobalVolume);
        io.field("MusicVolume", s.MusicVolume);
        io.field("SFXVolume", s.SFXVolume);
    }
};

namespace {

TEST_F(SettingsTest, TheAddedMembersAreReadWhenPresentAndOlderFilesAndReadersStillWork) {
    // A file from before the first-run mark and the report switch loads unmarked, reports on.
    SaveFile::write(Settings::kFileName, OldSettings{Language::Eng, 0.5f, 0.5f, 0.5f});
    std::optional<Settings> loaded = Settings::Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->language, Language::Eng);
    // Members missing from the file take these values: the hint counts as not seen and statistics
    // as on.
    EXPECT_FALSE(loaded->firstRunHintSeen);
    EXPECT_TRUE(loaded->sendStatistics);
    loaded->Apply();
    EXPECT_TRUE(Common::SendStatistics);
    // It was written by a language choice, so the menu asks no more.
    EXPECT_TRUE(loaded->languageChosen);
    // The mark, the switch and the choice come back, and a reader of the old record still
    // reads the file.
    setCommon(Language::Eng, 0.25f, 0.5f, 0.75f);
    // Save takes the switch from Common but keeps the record's own firstRunHintSeen, so the first
    // is set globally and the second on the record.
    Common::SendStatistics = false;
    Settings marked;
    marked.firstRunHintSeen = true;
    marked.Save();
    // Turned on again so that the false seen after Apply can only have come from the file.
    Common::SendStatistics = true;
    loaded = Settings::Load();
    EXPECT_TRUE(loaded->firstRunHintSeen);
    EXPECT_FALSE(loaded->sendStatistics) << "saved as the switch stood";
    loaded->Apply();
    EXPECT_FALSE(Common::SendStatistics);
    // Put back by hand, as TearDown does not reset it.
    Common::SendStatistics = true;
    // The file now has seven members and OldSettings knows four. The reader has to pass over the
    // other three.
    const auto old = SaveFile::read<OldSettings>(Settings::kFileName);
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->SFXVolume, 0.75f);
}

}  // namespace
