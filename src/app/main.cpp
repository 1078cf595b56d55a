/*
 * Parses the command line and hands the run to one mode, tested in a fixed order: help, content
 * check, balance runs, scene list, then headless or window play. The first match wins, so --help
 * with --list-scenes prints only the usage text.
 */
#include <cstdio>
#include <iostream>

#include "app/content_check.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/scene_registry.h"
#include "platform/render/sprite.h"
#include "sim/simulate_command.h"

int main(int argc, char** argv) {
    const app::ParseResult parsed =
        app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // Missing options mean a bad command line. Exit code 2 keeps that apart from the 1 that
    // --check-content returns when it finds problems.
    if (!parsed.options) {
        std::fprintf(stderr, "gridcruiser: %s\n\n%s", parsed.error.c_str(),
                     app::usageText().c_str());
        return 2;
    }
    const app::Options& options = *parsed.options;
    if (options.showHelp) {
        std::printf("%s", app::usageText().c_str());
        return 0;
    }
    if (options.checkContent) {
        const int problems = app::checkContent(platform::contentDirectory(), std::cout);
        std::printf("%d problem(s) in %s\n", problems, platform::contentDirectory().c_str());
        return problems == 0 ? 0 : 1;
    }
    // A mode name here has already passed parseOptions, which also made sure that a strategy is
    // set.
    if (!options.simulate.empty()) {
        sim::Command command;
        command.settings.levels = options.simulateLevels;
        command.settings.runs = options.simulateRuns;
        command.settings.seed = options.seed;
        command.settings.frameSeconds = options.frameSeconds;
        command.strategy = options.strategy;
        command.csv = options.simulateCsv;
        command.plot = options.simulatePlot;
        return sim::runSimulateCommand(command, platform::contentDirectory(), std::cout, std::cerr);
    }
    if (options.listScenes) {
        for (const std::string& name : app::sceneNames(options.devScenes))
            std::printf("%s\n", name.c_str());
        return 0;
    }
    return options.headless ? app::runHeadless(options) : app::runWindow(options);
}
