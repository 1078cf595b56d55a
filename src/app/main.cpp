#include <cstdio>

#include "app/options.h"
#include "app/runner.h"
#include "app/scene_registry.h"

int main(int argc, char** argv) {
    const app::ParseResult parsed =
        app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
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
    if (options.listScenes) {
        for (const std::string& name : app::sceneNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    return options.headless ? app::runHeadless(options) : app::runWindow(options);
}
