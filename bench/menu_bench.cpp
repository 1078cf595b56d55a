// The menus' speed goals, headless: the first frame of the main menu from a cold start (the
// scenes registered, the menu built with its music synthesised, one frame run) under 500 ms,
// and a change from the menu to the battle under 300 ms beside the transition's wait.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/scene_registry.h"
#include "core/common_state.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine.h"
#include "platform/files.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / "gc-menu-bench";
    std::filesystem::remove_all(dir);
    platform::files::setDataDirectory(dir);
    Common::audioMixer = std::make_shared<platform::AudioMixer>();

    const Clock::time_point cold = Clock::now();
    platform::Engine engine(1);
    app::registerAllScenes(engine);
    engine.loadScene("Menu");
    engine.frame(0);
    engine.frame(1.0f / 60);
    const double firstFrame = since(cold);

    const Clock::time_point change = Clock::now();
    engine.loadScene("Main");
    engine.frame(1.0f / 60);
    engine.frame(1.0f / 60);
    const double toMain = since(change);

    std::printf("menu first frame (cold, headless): %.1f ms (goal 500)\n", firstFrame);
    std::printf("menu -> Main scene change: %.1f ms (goal 300, beside the 1.15 s transition)\n",
                toMain);
    std::printf("scene now: %s\n", engine.activeScene().name().c_str());
    std::filesystem::remove_all(dir);
    return firstFrame < 500 && toMain < 300 ? 0 : 1;
}
