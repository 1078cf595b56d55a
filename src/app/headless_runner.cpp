#include <cinttypes>
#include <cstdio>

#include "app/input_script.h"
#include "app/runner.h"
#include "app/state_hash.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/files.h"

namespace app {

int runHeadless(const Options& options) {
    InputScript script;
    if (!options.inputScript.empty()) {
        const auto bytes = platform::files::readAll(options.inputScript);
        if (!bytes) {
            std::fprintf(stderr, "gridcruiser: cannot read input script %s\n",
                         options.inputScript.c_str());
            return 2;
        }
        std::string error;
        if (!InputScript::parse(std::string(bytes->begin(), bytes->end()), script, error)) {
            std::fprintf(stderr, "gridcruiser: %s: %s\n", options.inputScript.c_str(),
                         error.c_str());
            return 2;
        }
    }
    platform::Engine engine(options.seed);
    if (!prepareEngine(engine, options)) return 2;
    platform::Input& input = engine.input();
    int frame = 0;
    for (; frame < options.frames && !platform::Application::quitRequested(); ++frame) {
        input.beginFrame();
        script.apply(frame, input);
        engine.frame(options.frameSeconds);
    }
    std::printf("scene=%s frames=%d game_time=%.6f nodes=%zu hash=%016" PRIx64 "\n",
                engine.activeScene().name().c_str(), frame, engine.time().time(), nodeCount(engine),
                stateHash(engine));
    return 0;
}

}  // namespace app
