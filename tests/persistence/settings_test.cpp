// The settings record and "settings.save".

#include "persistence/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data_folder.h"
#include "persistence/save_file.h"

namespace {

using SettingsTest = testing_support::DataFolderTest;

TEST_F(SettingsTest, ANewRecordIsRussianAndSilent) {
    const Settings s;
    EXPECT_EQ(s.language, Language::Rus);
    EXPECT_EQ(s.GlobalVolume, 0.0f);
    EXPECT_EQ(s.MusicVolume, 0.0f);
    EXPECT_EQ(s.SFXVolume, 0.0f);
}

TEST_F(SettingsTest, SavedSettingsLoadBackAndNoFileLoadsNothing) {
    EXPECT_FALSE(Settings::Load().has_value());
    Settings s;
    s.language = Language::Eng;
    s.GlobalVolume = 0.25f;
    s.MusicVolume = 0.5f;
    s.SFXVolume = 1.0f;
    s.Save();
    EXPECT_TRUE(std::filesystem::exists(folder_ / "settings.save"));
    EXPECT_EQ(Settings::Load(), s);
}

TEST_F(SettingsTest, StoredAsOneSettingsRecordWithTheEnumerationByValue) {
    Settings s;
    s.language = Language::Eng;
    s.SFXVolume = 0.75f;
    s.Save();
    const auto bytes = SaveFile::readBytes(Settings::kFileName);
    ASSERT_TRUE(bytes.has_value());
    const nrbf::Graph g = nrbf::read(*bytes, "settings.save");
    const auto& root = *static_cast<const nrbf::ClassObject*>(g.root);
    EXPECT_EQ(root.info->name, "Settings");
    using nrbf::MemberType;
    using nrbf::PrimitiveType;
    const std::vector<nrbf::Member> members = {
        {"language", MemberType::of(PrimitiveType::Int32)},
        {"GlobalVolume", MemberType::of(PrimitiveType::Single)},
        {"MusicVolume", MemberType::of(PrimitiveType::Single)},
        {"SFXVolume", MemberType::of(PrimitiveType::Single)},
    };
    EXPECT_EQ(root.info->members, members);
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
    EXPECT_THROW(Settings::Load(), nrbf::FormatError);
}

}  // namespace
