// The cruiser session a player would play, run through the real game with the authored input
// script: build a small cruiser, wire a station through a junction box to a battery, watch the
// battery fill, sell the one block that holds the left half and see that half float away and
// burst a few seconds later.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_services.h"

namespace {

struct Status {
    double t = 0;
    long money = 0;
    int blocks = 0;
    int floating = 0;
    std::optional<double> battery;
};

std::optional<Status> parseStatus(const std::string& line) {
    Status s;
    if (std::sscanf(line.c_str(), "t=%lf money=%ld blocks=%d floating=%d", &s.t, &s.money,
                    &s.blocks, &s.floating) != 4) {
        return std::nullopt;
    }
    if (const auto at = line.find("battery@"); at != std::string::npos) {
        const auto space = line.find(' ', at);
        s.battery = std::stod(line.substr(space + 1));
    }
    return s;
}

class CruiserSession : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-session-" + std::to_string(getpid()));
    std::string output;
    int exitCode = -1;
    std::vector<Status> statuses;
    /// Error lines but the reports of services whose parts are still to come.
    std::vector<std::string> unexpectedErrors;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        const std::string command = std::string(GC_GAME_EXECUTABLE) +
                                    " --headless --scene Main --frames 2100 --status 0.1"
                                    " --data-dir " +
                                    dir.string() + " --input " + GC_SOURCE_DIR +
                                    "/content/scripts/cruiser_demo.txt 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 1024> buffer{};
        while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        const int status = pipe ? pclose(pipe) : -1;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (auto s = parseStatus(line)) statuses.push_back(*s);
            if (line.find("[error]") != std::string::npos && !level::ReportsPendingService(line)) {
                unexpectedErrors.push_back(line);
            }
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// The first status at which the condition holds.
    template <class F>
    const Status* first(F condition) const {
        for (const Status& s : statuses) {
            if (condition(s)) return &s;
        }
        return nullptr;
    }
};

TEST_F(CruiserSession, BuildWireFillSellAndLoseTheCutOffHalf) {
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_TRUE(unexpectedErrors.empty()) << output;
    ASSERT_FALSE(statuses.empty()) << output;
    EXPECT_EQ(statuses.front().money, 400);

    // Core, station, junction box, battery and three light armour, two copper wires: 300.
    const Status* built = first([](const Status& s) { return s.blocks == 7; });
    ASSERT_NE(built, nullptr) << output;
    const Status* paid = first([](const Status& s) { return s.money == 100; });
    ASSERT_NE(paid, nullptr) << output;

    // The wired battery fills steadily while the station runs.
    const Status* filling = first([](const Status& s) { return s.battery && *s.battery > 0; });
    ASSERT_NE(filling, nullptr) << output;
    const Status* later = first([&](const Status& s) { return s.t >= filling->t + 5; });
    ASSERT_NE(later, nullptr);
    EXPECT_GT(*later->battery, *filling->battery + 10);

    // Selling the link pays 80 % of 20, leaves the heavier half and sets two blocks adrift.
    const Status* sold = first([](const Status& s) { return s.money == 116; });
    ASSERT_NE(sold, nullptr) << output;
    EXPECT_EQ(sold->blocks, 4);
    EXPECT_EQ(sold->floating, 2);
    const Status* gone = first([&](const Status& s) { return s.t > sold->t && s.floating == 0; });
    ASSERT_NE(gone, nullptr) << output;
    EXPECT_GE(gone->t - sold->t, 2.0 - 0.2);  // status lines come every 0.1 s
    EXPECT_LE(gone->t - sold->t, 5.0 + 0.2);
    EXPECT_EQ(statuses.back().blocks, 4);  // the rest of the cruiser stays
}

}  // namespace
