#pragma once
// A running engine with a fixed frame length, for scene tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace platform::testing {

class EngineTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine{1234};

    Scene& scene(const SceneBuilder& builder = {}) { return engine.startScene("Test", builder); }
    void frames(int count, float length = kFrame) {
        for (int i = 0; i < count; ++i) engine.frame(length);
    }
};

/// A scene test at the screen size given as its parameter, in a data folder of its own; the
/// size, the folder and the log's stderr are put back afterwards.
class ScreenSizeTest : public EngineTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    std::filesystem::path dir;

    /// Takes the parameter's screen size and a fresh data folder named after tag.
    void useScreen(const std::string& tag) {
        dir =
            std::filesystem::temp_directory_path() / ("gc-" + tag + "-" + std::to_string(getpid()));
        files::setDataDirectory(dir);
        Screen::width = GetParam().first;
        Screen::height = GetParam().second;
        Log::setStderrEnabled(false);
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
        Log::setStderrEnabled(true);
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

}  // namespace platform::testing
