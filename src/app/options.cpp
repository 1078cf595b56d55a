/*
 * Turns the command line into an Options value, or into one message about the first mistake found.
 * A single loop reads the words in order, each option taking its own value and checking its range
 * on the spot; the options of the balance runs go through a helper. Rules that involve two or more
 * options are checked after the loop, so the order of options on the command line does not matter
 * to them. The usage text printed by main lives here as well.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace app {
namespace {

// The whole text must be a number that fits T, so "30x", "+30" and an empty text fail. out can
// hold a partial result after a failure; the callers then give up on the command line or, for
// sizes, read into locals.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Small enough to keep a screenshot's pixels in memory, large enough for the HUD to fit.
constexpr int kMinScreenSide = 240;
constexpr int kMaxScreenSide = 8192;

// Splits at the first x of either case: "1920x1080" gives 1920 and 1080. In "1920x1080x2" the
// second part is "1080x2", which is no number, and a side left out is an empty text, so both fail.
bool parseScreenSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w < kMinScreenSide || h < kMinScreenSide || w > kMaxScreenSide || h > kMaxScreenSide)
        return false;
    // Written only once both sides have passed, so a refused size leaves the caller's values
    // alone.
    width = w;
    height = h;
    return true;
}

// --- balance runs ----------------------------------------------------------------------------

/// One of the options of --simulate; false with the message in problem.
bool parseSimulateOption(const std::string& arg, std::size_t& i,
                         const std::vector<std::string>& args, Options& options,
                         std::string& problem) {
    if (i + 1 >= args.size()) {
        problem = arg + " needs a value";
        return false;
    }
    // i belongs to the loop in parseOptions; advancing it here keeps the value from being read as
    // the next option.
    const std::string& v = args[++i];
    if (arg == "--simulate") {
        if (v != "endless") {
            problem = "--simulate: '" + v + "' is not a mode (endless)";
            return false;
        }
        options.simulate = v;
    } else if (arg == "--levels" || arg == "--runs") {
        // The two counts share one check and one message, and the reference picks the field that
        // receives the number.
        int& out = arg == "--levels" ? options.simulateLevels : options.simulateRuns;
        if (!parseNumber(v, out) || out < 1 || out > 100000) {
            problem = arg + ": '" + v + "' is not a number from 1 to 100000";
            return false;
        }
    } else if (v.empty()) {
        // An empty name has to be refused, since the checks after the loop read an empty string as
        // an option that was not given.
        problem = arg + " needs a value";
        return false;
    } else if (arg == "--strategy") {
        options.strategy = v;
    } else if (arg == "--csv") {
        options.simulateCsv = v;
    } else {
        // This is --plot, the last of the six names parseOptions sends here. An option added to
        // that list needs its own branch above, or its value lands in this field.
        options.simulatePlot = v;
    }
    return true;
}

// Finds the companions of --simulate by comparing with a fresh Options, so it is a changed value
// that counts, not the presence of the word. A new companion option has to be added to this
// comparison.
bool simulateOnlyGiven(const Options& options) {
    const Options defaults;
    return options.simulateLevels != defaults.simulateLevels ||
           options.simulateRuns != defaults.simulateRuns || !options.strategy.empty() ||
           !options.simulateCsv.empty() || !options.simulatePlot.empty();
}

/// What --simulate needs and what does not go with it; empty when all is well.
std::string checkSimulate(const Options& options, bool levelGiven) {
    // The caller comes here when --simulate or one of its companions was set, so an empty mode
    // means a companion stands alone.
    if (options.simulate.empty())
        return "--levels, --runs, --strategy, --csv and --plot need --simulate";
    if (options.strategy.empty()) return "--simulate needs --strategy NAME";
    // levelGiven is passed in because options.level holds a number whether or not --level was
    // used.
    if (levelGiven || options.endless || !options.scene.empty() || !options.inputScript.empty() ||
        !options.screenshot.empty() || options.statusEvery > 0) {
        return "--simulate plays endless levels from the first by itself: leave out --level, "
               "--endless, --scene, --input, --screenshot and --status";
    }
    return {};
}

}  // namespace

// The defaults and the list of options are plain text here, so a change in Options or in
// parseOptions has to be repeated by hand.
std::string usageText() {
    return "Usage: gridcruiser [options]\n"
           "  --headless          run without a window or sound device, as fast as possible\n"
           "  --frames N          frames to run headless (default 600)\n"
           "  --frame-ms MS       length of one headless frame in milliseconds (default 16.667)\n"
           "  --seed N            seed of the random source (default 0 headless, else the clock)\n"
           "  --scene NAME        the scene to start in\n"
           "  --input FILE        input script for headless runs (format in the README)\n"
           "  --data-dir DIR      where saves and logs live (default: the per-user data folder)\n"
           "  --screenshot FILE   headless: write the frame as a PNG ({frame} in FILE: its "
           "number)\n"
           "  --screenshot-frame N[,N...]  the frames to capture (default: the last one)\n"
           "  --debug-view        window: draw collider outlines over the scene\n"
           "  --level N           start campaign level N (1 = the first; default 1)\n"
           "  --endless [N]       start endless level N (1 = the first; default 1)\n"
           "  --status SECONDS    headless: every SECONDS of game time, and at the end, print\n"
           "                      money, blocks, level, wave, enemies alive, core health,\n"
           "                      the inventory, every energy node's charge, every wire and\n"
           "                      where the view is\n"
           "  --story NAME        the story the Story scene plays (default: the level's story)\n"
           "  --language ru|en    play in Russian or English (saved as the player's choice)\n"
           "  --screen WxH        the frame's size in pixels (headless) or the window's at start\n"
           "                      (default 1280x720)\n"
           "  --record FILE       write the run's replay to FILE (default: a rolling replay in\n"
           "                      the data folder's Logs/Replays)\n"
           "  --replay FILE       play a replay again and compare the state it ends in\n"
           "  --list-scenes       print the scene names and exit\n"
           "  --dev-scenes        also offer the developers' scenes (Demo, Sandbox, "
           "DriftingCruiser)\n"
           "  --no-dialogues      dialogues count as seen (scripted battles in any data folder)\n"
           "  --check-content     read every content file, report problems, exit 1 on any\n"
           "  --simulate endless  balance runs: play endless levels headless with a scripted\n"
           "                      builder; with --levels N (default 30), --runs N (default 1),\n"
           "                      --strategy NAME (content/strategies), --seed S, --csv FILE,\n"
           "                      --plot FILE.png\n"
           "  --help              print this text and exit\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    Options options;
    // Kept apart from options.level because --endless N writes the same field; the checks after
    // the loop need to know which of the two set it.
    bool levelGiven = false;
    // A replay brings the settings that change play; the first of them given beside it.
    static constexpr std::string_view kFromReplay[] = {
        "--seed",   "--scene",    "--level", "--endless",    "--story",        "--language",
        "--screen", "--frame-ms", "--input", "--dev-scenes", "--no-dialogues", "--frames"};
    std::string fromReplayGiven;
    // A result without options marks failure; main tests that and prints the message. Each caller
    // returns at once, so only the first mistake is reported.
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value only if there is one. The next word is taken whatever it looks
        // like, so a file name may start with a dash.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Tested for option words only, since values are skipped by advancing i: a file called
        // "--seed" after --input does not count. Only the first hit is kept, which is enough for
        // the message.
        if (fromReplayGiven.empty() && std::ranges::find(kFromReplay, arg) != std::end(kFromReplay))
            fromReplayGiven = arg;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a mistake elsewhere on the line is reported in place
            // of the help.
            options.showHelp = true;
        } else if (arg == "--list-scenes") {
            options.listScenes = true;
        } else if (arg == "--dev-scenes") {
            options.devScenes = true;
        } else if (arg == "--no-dialogues") {
            options.noDialogues = true;
        } else if (arg == "--debug-view") {
            options.debugView = true;
        } else if (arg == "--check-content") {
            options.checkContent = true;
        } else if (arg == "--frames") {
            if (!value(v)) return fail("--frames needs a number of frames");
            if (!parseNumber(v, options.frames) || options.frames < 0) {
                return fail("--frames: '" + v + "' is not a number of frames (0 or more)");
            }
        } else if (arg == "--frame-ms") {
            if (!value(v)) return fail("--frame-ms needs a length in milliseconds");
            float ms = 0;
            // Written as !(ms > 0) because from_chars also reads "nan", which every comparison
            // answers with false; ms <= 0 would let it through.
            if (!parseNumber(v, ms) || !(ms > 0) || ms > 1000) {
                return fail("--frame-ms: '" + v + "' is not a length between 0 and 1000 ms");
            }
            // The option is in milliseconds, the field in seconds: 20 becomes 0.02.
            options.frameSeconds = ms / 1000.0f;
        } else if (arg == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            if (!parseNumber(v, options.seed)) {
                return fail("--seed: '" + v + "' is not a number from 0 to 4294967295");
            }
            // Any number in range is a valid seed, so no value of the seed itself could say that
            // none was given.
            options.seedGiven = true;
        } else if (arg == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            options.scene = v;
        } else if (arg == "--input") {
            if (!value(v) || v.empty()) return fail("--input needs a file");
            options.inputScript = v;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file");
            options.screenshot = v;
        } else if (arg == "--screenshot-frame") {
            if (!value(v) || v.empty()) return fail("--screenshot-frame needs frame numbers");
            std::size_t start = 0;
            // For "5,12" start goes 0, 2, 5 and the loop ends past the length of 4. The <= matters
            // for "5,": start equals the length, the empty last piece is parsed and the list is
            // refused.
            while (start <= v.size()) {
                // find returns npos after the last comma; min turns that into the end of the text,
                // so the last number needs no case of its own.
                const std::size_t comma = std::min(v.find(',', start), v.size());
                int n = 0;
                if (!parseNumber(v.substr(start, comma - start), n) || n < 1) {
                    return fail("--screenshot-frame: '" + v +
                                "' is not a list of frame numbers (1 or more)");
                }
                // Numbers are kept in the order given, repeats included, and a second
                // --screenshot-frame adds to the list.
                options.screenshotFrames.push_back(n);
                start = comma + 1;
            }
        } else if (arg == "--story") {
            if (!value(v) || v.empty()) return fail("--story needs a story name");
            options.story = v;
        } else if (arg == "--language") {
            if (!value(v) || (v != "ru" && v != "en")) {
                return fail("--language needs ru or en");
            }
            options.language = v;
        } else if (arg == "--level") {
            if (!value(v)) return fail("--level needs a level number");
            if (!parseNumber(v, options.level) || options.level < 1) {
                return fail("--level: '" + v + "' is not a level number (1 or more)");
            }
            levelGiven = true;
        } else if (arg == "--endless") {
            options.endless = true;
            // The number is optional: a following option starts with "--".
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                // Only a leading "--" marks an option, so "-1" or a stray word is taken as the
                // level and refused below. With no number the level stays as it was.
                v = args[++i];
                if (!parseNumber(v, options.level) || options.level < 1) {
                    return fail("--endless: '" + v + "' is not a level number (1 or more)");
                }
            }
        } else if (arg == "--status") {
            if (!value(v)) return fail("--status needs a number of seconds");
            float seconds = 0;
            // Zero has to be refused, not just ignored: the checks after the loop take a value
            // above 0 as the sign that --status was given.
            if (!parseNumber(v, seconds) || !(seconds > 0)) {
                return fail("--status: '" + v + "' is not a number of seconds above 0");
            }
            options.statusEvery = seconds;
        } else if (arg == "--screen") {
            if (!value(v)) return fail("--screen needs a size such as 1920x1080");
            if (!parseScreenSize(v, options.screenWidth, options.screenHeight)) {
                return fail("--screen: '" + v + "' is not a size such as 1920x1080 (each side " +
                            std::to_string(kMinScreenSide) + " to " +
                            std::to_string(kMaxScreenSide) + " pixels)");
            }
        } else if (arg == "--record") {
            if (!value(v) || v.empty()) return fail("--record needs a file");
            options.recordFile = v;
        } else if (arg == "--replay") {
            if (!value(v) || v.empty()) return fail("--replay needs a file");
            options.replayFile = v;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            options.dataDirectory = v;
        } else if (arg == "--simulate" || arg == "--levels" || arg == "--runs" ||
                   arg == "--strategy" || arg == "--csv" || arg == "--plot") {
            // v serves as the message here: the helper reads the value from args itself and writes
            // to v only when it fails.
            if (!parseSimulateOption(arg, i, args, options, v)) return fail(v);
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Entered for a companion option without --simulate too, so that --csv alone gets a message
    // instead of having no effect.
    if (!options.simulate.empty() || simulateOnlyGiven(options)) {
        if (std::string problem = checkSimulate(options, levelGiven); !problem.empty())
            return fail(problem);
    }
    // Both options write options.level, so with the two together the later one would silently
    // replace the other's number.
    if (levelGiven && options.endless) return fail("--level and --endless exclude each other");
    // A replay is compared with the state it ends in, so an option that changes play must not be
    // mixed in, even if its value would be the same.
    if (!options.replayFile.empty() && !fromReplayGiven.empty()) {
        return fail("--replay brings the run's settings: leave out " + fromReplayGiven);
    }
    // True for a bare --endless as well, where no number was typed but the player still picked
    // what to start.
    options.levelChosen = levelGiven || options.endless;
    if (!options.screenshot.empty() && !options.headless) {
        return fail("--screenshot works only with --headless");
    }
    // By now a screenshot file implies --headless, so the frame list needs no check of its own for
    // that.
    if (!options.screenshotFrames.empty() && options.screenshot.empty()) {
        return fail("--screenshot-frame needs --screenshot");
    }
    if (options.statusEvery > 0 && !options.headless) {
        return fail("--status works only with --headless");
    }
    if (!options.inputScript.empty() && !options.headless) {
        return fail("--input works only with --headless");
    }
    // The error stays empty on success; the caller tells the two outcomes apart by whether options
    // is set.
    return {options, {}};
}

}  // namespace app
