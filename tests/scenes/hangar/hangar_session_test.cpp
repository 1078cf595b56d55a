// The hangar through the real game: a battle won, the hangar reached from its button, a gun
// fitted into a socket and double-tapped back out, the hull swapped, one gun upgraded and one
// recycled for parts, and the next battle and the next start flying the shuttle as it was
// fitted.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../../app/headless_run.h"
#include "hangar_seed.h"
#include "persistence/save_file.h"
#include "platform/engine.h"
#include "platform/files.h"

namespace {

/// The inventory part of the last status line: "items=N [key(rarity,socket) ...]".
std::string lastInventory(const std::string& output) {
    std::string found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(" items=");
        if (at == std::string::npos) continue;
        const std::size_t end = line.find(']', at);
        found = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at);
    }
    return found;
}

/// The shuttle's health in the first and the last status line ("shuttle=SPEED,HEALTH,...").
std::pair<float, float> shuttleHealth(const std::string& output) {
    std::vector<float> seen;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("shuttle=");
        float speed = 0, health = 0;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "shuttle=%f,%f", &speed, &health) == 2) {
            seen.push_back(health);
        }
    }
    if (seen.empty()) return {0, 0};
    return {seen.front(), seen.back()};
}

/// The socket of the first "key(rarity,socket)" entry; -1 when the key is missing.
int socketOf(const std::string& inventory, const std::string& key) {
    const std::size_t at = inventory.find(key + "(");
    if (at == std::string::npos) return -1;
    int rarity = 0, socket = -1;
    if (std::sscanf(inventory.c_str() + at + key.size(), "(%d,%d)", &rarity, &socket) != 2)
        return -1;
    return socket;
}

TEST(HangarSession, AfterALevelTheHangarsFittingIsFlownInTheNextBattle) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-hangar-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    test_support::markDialoguesWatched(dir);
    platform::files::setDataDirectory(dir);
    {
        platform::Engine engine{7};  // the mutation draws from it
        hangar_test::writeSeededSave(40);
    }

    const headless::Run run = headless::runIn(
        dir, "hangar_after_level.txt", "--scene Main --no-dialogues --frames 8000 --status 5");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.unexpectedErrors.empty()) << run.unexpectedErrors.front();
    EXPECT_NE(run.output.find("scene=Main"), std::string::npos) << run.output;

    // Fitting into the taken socket, the double tap, the swap and the recycling, each logged.
    EXPECT_EQ(run.logged("Hangar: Plasma spitter fitted in GunSocket1"), 2) << run.log;
    EXPECT_EQ(run.logged("Hangar: Plasma spitter taken off GunSocket1"), 1);
    EXPECT_EQ(run.logged("Hangar: hull Warden hull in use"), 1);
    EXPECT_EQ(run.logged("Hangar: upgraded Twin laser to level 2 for 27 parts; 13 left"), 1);
    EXPECT_EQ(run.logged("Hangar: recycled Pulse blaster for parts 10,0,0; parts now 23,0,0"), 1);

    const std::string inventory = lastInventory(run.output);
    EXPECT_EQ(socketOf(inventory, "warden_hull"), 1) << inventory;
    EXPECT_EQ(socketOf(inventory, "scout_hull"), 0) << inventory;
    EXPECT_EQ(socketOf(inventory, "plasma_spitter"), 1) << inventory;
    EXPECT_EQ(socketOf(inventory, "twin_laser"), 2) << inventory;
    // The next battle's shuttle has the warden hull's body, tougher than the scout's.
    const auto [before, after] = shuttleHealth(run.output);
    EXPECT_GT(after, before * 1.2f) << before << " -> " << after;

    platform::files::setDataDirectory(dir);
    const auto saved = SaveFile::read<GeneralSaver::GeneralData>("general.save");
    ASSERT_TRUE(saved && saved->itemParts);
    EXPECT_EQ(saved->itemParts->_gunParts, 23);

    // A new start of the game in the same folder flies the same fitting.
    const headless::Run restart =
        headless::runIn(dir, "", "--scene Main --no-dialogues --frames 120 --status 1");
    const std::string kept = lastInventory(restart.output);
    EXPECT_EQ(socketOf(kept, "warden_hull"), 1) << kept;
    EXPECT_EQ(socketOf(kept, "plasma_spitter"), 1) << kept;
    EXPECT_EQ(socketOf(kept, "twin_laser"), 2) << kept;
    headless::cleanUp(run);
}

}  // namespace
