#pragma once
// A running engine with a 1280 x 720 canvas and an event system, input helpers that feed
// the engine's input like the window runner does, and a log recorder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/ui/ui_builder.h"

namespace platform::testing {

class LogRecorder {
  public:
    LogRecorder() {
        id_ = Log::subscribe([this](const LogEntry& e) { entries.push_back(e); });
    }
    ~LogRecorder() { Log::unsubscribe(id_); }
    bool has(LogLevel level, const std::string& part) const {
        for (const LogEntry& e : entries) {
            if (e.level == level && e.message.find(part) != std::string::npos) return true;
        }
        return false;
    }
    int count(LogLevel level) const {
        int n = 0;
        for (const LogEntry& e : entries) n += e.level == level;
        return n;
    }
    std::vector<LogEntry> entries;

  private:
    int id_ = 0;
};

class UiTest : public EngineTest {
  protected:
    Scene* scene_ = nullptr;
    Canvas* canvas = nullptr;
    Node* root = nullptr;

    void SetUp() override {
        Screen::width = 1280;
        Screen::height = 720;
        Log::setStderrEnabled(false);
    }
    void TearDown() override { Log::setStderrEnabled(true); }

    /// Builds the scene: a canvas plus whatever the test adds, then starts it.
    void build(const std::function<void(Scene&, Node*)>& fill) {
        scene_ = &engine.startScene("Test", [&](Scene& s) {
            canvas = ui::createCanvas(s);
            root = canvas->node();
            if (fill) fill(s, root);
        });
        step();
    }
    /// One frame with the input changes applied first.
    void step(const std::function<void(Input&)>& feed = {}, float seconds = kFrame) {
        engine.input().beginFrame();
        if (feed) feed(engine.input());
        engine.frame(seconds);
    }
    void mouseTo(glm::vec2 p) {
        step([&](Input& in) { in.mouseMove(p); });
    }
    void mouseDown(glm::vec2 p) {
        step([&](Input& in) {
            in.mouseMove(p);
            in.mouseButton(0, true);
        });
    }
    void mouseUp(glm::vec2 p) {
        step([&](Input& in) {
            in.mouseMove(p);
            in.mouseButton(0, false);
        });
    }
    void click(glm::vec2 p) {
        mouseDown(p);
        mouseUp(p);
    }
};

}  // namespace platform::testing
