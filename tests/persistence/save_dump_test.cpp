// The save dump tool: readable JSON of any graph, and a clear failure for files that are not.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

#include "data_folder.h"
#include "graph_json.h"
#include "persistence/nrbf/reader.h"
#include "persistence/save_file.h"
#include "persistence/settings.h"
#include "vector_files.h"

namespace {

using testing_support::DataFolderTest;

// Outcome of one run of the tool: its exit code, and stdout and stderr merged in a single string.
struct ToolRun {
    int status;
    std::string out;
};

// The shell splits args at blanks, so a path containing a space would reach the tool as two
// arguments.
ToolRun runTool(const std::string& args) {
    const std::string command = std::string(GC_SAVE_TOOL) + " " + args + " 2>&1";
    // The deleter closes the pipe if appending to the string throws.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0 at the end of the output. Draining it before the close lets a
    // long dump finish, where a full pipe would block the tool.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        out.append(buffer.data(), n);
    }
    // release() takes the pipe away from the deleter, which would otherwise close it a second
    // time, and the direct call yields the wait status.
    const int status = ::pclose(pipe.release());
    return {WEXITSTATUS(status), out};
}

TEST(SaveDumpJson, SharedObjectsAppearOnceThenAsReferences) {
    GC_REQUIRE_VECTORS();
    const auto bytes = testing_support::vectorBytes("game_data.dat");
    const nlohmann::ordered_json j = save_dump::toJson(nrbf::read(bytes, "game_data.dat"));
    EXPECT_EQ(j["$class"], "TestData.GameData");
    const auto& items = j["entities"]["_items"]["items"];
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]["$ref"], 31);  // first printed in the tiles, met again here
    const auto& tiles = j["map"]["tiles"];
    EXPECT_EQ(tiles["$shape"], "Rectangular");
    EXPECT_EQ(tiles["$lengths"], nlohmann::ordered_json::array({10, 10}));
    // The 10 by 10 array is printed as one flat list, so index 23 is the fourth entry of the third
    // run of ten. The object is written out in full here, and entities holds only the reference to
    // 31.
    EXPECT_EQ(tiles["items"][23]["entity"]["$id"], 31);
    EXPECT_EQ(tiles["items"][23]["entity"]["entityName"], "");
}

class SaveDumpTool : public DataFolderTest {};

TEST_F(SaveDumpTool, PrintsASaveAsJson) {
    Settings s;
    s.language = Language::Eng;
    s.MusicVolume = 0.5f;
    SaveFile::write(Settings::kFileName, s);
    const ToolRun run = runTool("dump " + (folder_ / "settings.save").string());
    ASSERT_EQ(run.status, 0) << run.out;
    // stderr is part of the parsed text, so even a stray warning beside the JSON would fail here.
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["$class"], "Settings");
    EXPECT_EQ(j["language"], 1);
    // 0.5 is exact in binary, so the stored float equals the double literal.
    EXPECT_EQ(j["MusicVolume"], 0.5);
}

TEST_F(SaveDumpTool, BadFilesFailWithAMessage) {
    const std::string bad = (folder_ / "bad.save").string();
    // The explicit length 5 keeps the leading zero byte from ending the string at once. These
    // bytes are the header's record type and its first 32-bit id, so reading stops at offset 5,
    // where the second id should start. The temporary stream closes with the statement, before the
    // tool opens the file.
    std::ofstream(bad, std::ios::binary) << std::string("\0\1\0\0\0", 5);
    const ToolRun damaged = runTool("dump " + bad);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find(bad + ": offset 5: file ends inside"), std::string::npos)
        << damaged.out;

    const ToolRun missing = runTool("dump " + (folder_ / "none.save").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("cannot read"), std::string::npos) << missing.out;

    // Wrong usage exits with 2, apart from the 1 of a file that fails.
    EXPECT_EQ(runTool("").status, 2);
}

TEST_F(SaveDumpTool, WritesTheSettingsOfADataFolder) {
    const std::string dir = folder_.string();
    const ToolRun run = runTool("settings " + dir + " eng 0.5 0.25 1");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Settings::Load(), (Settings{Language::Eng, 0.5f, 0.25f, 1.0f}));

    // In turn: a language that is not accepted, a volume above 1, a volume that is no number, and
    // a missing third volume.
    for (const char* bad : {"deu 1 1 1", "eng 1.5 1 1", "eng -0 x 1", "eng 1 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(runTool("settings " + dir + " " + bad).status, 2);
    }
    EXPECT_EQ(Settings::Load(), (Settings{Language::Eng, 0.5f, 0.25f, 1.0f}));  // left alone
}

}  // namespace
