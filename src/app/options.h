#pragma once
// The command line of the game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int frames = 600;
    float frameSeconds = 1.0f / 60.0f;
    std::uint32_t seed = 0;
    bool seedGiven = false;
    std::string scene;  // empty: the default start scene
    std::string inputScript;
    std::string dataDirectory;
    bool showHelp = false;
    bool listScenes = false;
    /// Also offer the developers' scenes (the widget board, the physics sandbox).
    bool devScenes = false;
    /// Dialogues count as seen: scripted battles keep their timing in any data folder.
    bool noDialogues = false;
    bool checkContent = false;
    bool debugView = false;
    /// Headless: write what the window would show as a PNG ("{frame}" in the name becomes
    /// the frame number), after each of these frames (1 = the first; empty = the last).
    std::string screenshot;
    std::vector<int> screenshotFrames;
    /// The level the battle scene starts: campaign level N (1 = the first) or endless level N.
    int level = 1;
    bool endless = false;
    /// The story the story scene plays; empty: the chosen level's own.
    std::string story;
    /// "ru" or "en"; empty keeps the stored setting (Russian without one).
    std::string language;
    /// --level or --endless was given: a start without --scene goes straight to the battle.
    bool levelChosen = false;
    /// Headless: print a status line every this many seconds of game time (0 = never).
    float statusEvery = 0;
    /// The frame's size in pixels (headless) or the window's size at start.
    int screenWidth = 1280;
    int screenHeight = 720;
    /// Record the run to this replay file; empty: to a rolling replay in the data folder's logs.
    std::string recordFile;
    /// Play this replay again in place of the player's input.
    std::string replayFile;
    /// Balance runs (--simulate endless): levels per run, runs, the strategy and where the
    /// table and the plot go.
    std::string simulate;
    int simulateLevels = 30;
    int simulateRuns = 1;
    std::string strategy;
    std::string simulateCsv;
    std::string simulatePlot;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace app
