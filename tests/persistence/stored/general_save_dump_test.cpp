// The dump tool on a written general save: the snapshots, their fields and the currency print
// under their stored names.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "data_folder.h"
#include "persistence/save_file.h"
#include "persistence/stored/general_data.h"
#include "samples.h"

namespace {

// Adds nothing to the data folder fixture but a suite name of its own.
class GeneralSaveDump : public testing_support::DataFolderTest {};

// Runs the tool through the shell and returns all it printed. Its exit code goes into status.
std::string runDump(const std::string& file, int& status) {
    // popen captures standard output only, so the error stream is joined to it and a failed run
    // can show its message.
    const std::string command = std::string(GC_SAVE_TOOL) + " dump " + file + " 2>&1";
    // The deleter closes the pipe if an exception leaves the function early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        out.append(buffer.data(), n);
    }
    // release gives up ownership first, so pclose runs once. Its result is a wait status, from
    // which the exit code must be extracted.
    status = WEXITSTATUS(::pclose(pipe.release()));
    return out;
}

TEST_F(GeneralSaveDump, PrintsSnapshotsAndCurrencyReadably) {
    GeneralSaver::GeneralData general;
    general.gradePoints = 1234;
    general.saveInventory = std::vector{stored_samples::gun(5), stored_samples::hull(2)};
    general.itemParts = Items::ItemParts{30, 20, 10, false};
    SaveFile::write(GeneralSaver::kFileName, general);

    // WEXITSTATUS yields 0 to 255, so -1 cannot pass for a real exit code.
    int status = -1;
    const std::string out = runDump((folder_ / "general.save").string(), status);
    ASSERT_EQ(status, 0) << out;
    const auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["$class"], "GeneralSaver+GeneralData");
    EXPECT_EQ(j["gradePoints"], 1234);
    EXPECT_EQ(j["itemParts"]["$class"], "Items.ItemParts");
    EXPECT_EQ(j["itemParts"]["_gunParts"], 30);
    EXPECT_EQ(j["itemParts"]["IsDirty"], false);

    // A list is a record whose "_items" member is an array, and the dump puts an array's elements
    // under "items".
    const auto& inventory = j["saveInventory"]["_items"]["items"];
    ASSERT_EQ(inventory.size(), 2u);
    const auto& gun = inventory[0];
    EXPECT_EQ(gun["$class"], "Items.ItemReflector");
    EXPECT_EQ(gun["actualType"], 0);
    EXPECT_EQ(gun["baseItemID"], 5);
    // Positions follow the Add calls in the gun sample: 0 is Socket, 2 title, 4 rarity, 7 damage
    // and 8 fireRate.
    const auto& fields = gun["fieldsValues"]["_items"]["items"];
    EXPECT_EQ(fields[0]["value1"]["Name"], "Socket");
    EXPECT_EQ(fields[0]["value1"]["ClassName"], "Items.Item");
    // A boxed number prints as a bare number, while arrays and enumerations print as objects, as
    // the next checks show.
    EXPECT_EQ(fields[0]["value2"], 2);
    EXPECT_EQ(fields[2]["value2"]["items"], nlohmann::json::array({"Лазер", "Laser"}));
    EXPECT_EQ(fields[4]["value2"]["$class"], "Items.RarityTypes");
    EXPECT_EQ(fields[4]["value2"]["value__"], 3);
    EXPECT_EQ(fields[7]["value2"]["items"], nlohmann::json::array({12.5, 0, 0, 3, -1}));
    EXPECT_EQ(fields[8]["value1"]["Signature"], "Single fireRate");
    EXPECT_EQ(fields[8]["value2"], 2.5);
    // The hull's base fields name the gun's field records again.
    EXPECT_TRUE(inventory[1]["fieldsValues"]["_items"]["items"][0]["value1"].contains("$ref"));
}

}  // namespace
