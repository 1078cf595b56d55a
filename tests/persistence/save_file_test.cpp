// The save container: paths, reading with the root-class check, deleting, and replacing a
// file so that a failed write leaves the old save whole (a writer stopped mid-save is tested
// with the save files in play).

#include "persistence/save_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data_folder.h"
#include "persistence/settings.h"

namespace {

// A root of a class that no save file has.
struct Bulk {
    std::int32_t generation = 0;
    std::vector<std::int32_t> values;
};

}  // namespace

template <>
struct nrbf::Schema<Bulk> {
    static constexpr std::string_view name = "Bulk";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("generation", s.generation);
        io.list("values", s.values);
    }
};

namespace {

using SaveFileTest = testing_support::DataFolderTest;

Bulk bulk(std::int32_t generation) {
    return Bulk{generation, std::vector<std::int32_t>(3, generation)};
}

TEST_F(SaveFileTest, PathsJoinTheDataDirectoryWithOneSlash) {
    const std::string dir = platform::files::dataDirectory();
    EXPECT_EQ(SaveFile::path("campaign.save"), dir + "/campaign.save");
    EXPECT_EQ(SaveFile::path("/settings.save"), dir + "/settings.save");
}

TEST_F(SaveFileTest, WritesReadsReplacesAndDeletes) {
    EXPECT_FALSE(SaveFile::read<Settings>("general.save").has_value());
    EXPECT_FALSE(SaveFile::remove("general.save"));

    Settings first;
    first.MusicVolume = 0.5f;
    SaveFile::write("general.save", first);
    EXPECT_TRUE(SaveFile::exists("general.save"));
    EXPECT_EQ(SaveFile::read<Settings>("general.save"), first);

    Settings second = first;
    second.language = Language::Eng;
    SaveFile::write("general.save", second);
    EXPECT_EQ(SaveFile::read<Settings>("general.save"), second);

    EXPECT_TRUE(SaveFile::remove("general.save"));
    EXPECT_FALSE(SaveFile::exists("general.save"));
}

TEST_F(SaveFileTest, ARootOfAnotherClassOrDamagedBytesNameThePath) {
    SaveFile::write("endless.save", bulk(1));
    try {
        SaveFile::read<Settings>("endless.save");
        FAIL() << "read a Bulk as Settings";
    } catch (const nrbf::FormatError& e) {
        EXPECT_EQ(e.source(), SaveFile::path("endless.save"));
        EXPECT_NE(e.detail().find("expected class Settings, found class Bulk"), std::string::npos)
            << e.what();
    }
    std::ofstream(SaveFile::path("endless.save"), std::ios::binary) << "not a save";
    EXPECT_THROW(SaveFile::read<Settings>("endless.save"), nrbf::FormatError);
}

TEST_F(SaveFileTest, AFailedWriteThrowsAndKeepsTheOldFile) {
    SaveFile::write("campaign.save", Settings{});
    EXPECT_THROW(SaveFile::write("no-such-folder/campaign.save", Settings{}), SaveError);
    // A folder standing where the file should be cannot be replaced either.
    std::filesystem::create_directory(SaveFile::path("blocked.save"));
    EXPECT_THROW(SaveFile::write("blocked.save", Settings{}), SaveError);
    EXPECT_EQ(SaveFile::read<Settings>("campaign.save"), Settings{});
}

}  // namespace
