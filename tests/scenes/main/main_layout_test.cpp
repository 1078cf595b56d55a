// The battle HUD at phone and tablet shapes: every control on the screen and none on another.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "../../platform/engine_fixture.h"
#include "core/common_state.h"
#include "enemies/level_manager.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "scenes/main/main_scene.h"

namespace {

using namespace platform;

struct Control {
    std::string path;
    Rect rect;  // screen pixels
};

bool stretched(const RectTransform& rt) {
    return rt.anchorMin() == glm::vec2(0, 0) && rt.anchorMax() == glm::vec2(1, 1);
}

// The controls shown: the canvas's own and those of its groups (stretched nodes), each as
// one rect with what it holds.
void collect(Node* node, const std::string& path, std::vector<Control>& out) {
    for (std::size_t i = 0; i < node->childCount(); ++i) {
        Node* child = node->child(i);
        const auto* rt = child->getBehaviour<RectTransform>();
        if (!child->activeInHierarchy() || !rt) continue;
        const std::string at = path + "/" + child->name();
        if (stretched(*rt)) {
            collect(child, at, out);
            continue;
        }
        // A line with nothing to say, or faded out, takes no room.
        if (const auto* label = child->getBehaviour<TextLabel>();
            label && (label->text().empty() || label->color.a < 0.01f))
            continue;
        const auto c = rt->worldCorners();
        out.push_back({at, {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y}});
    }
}

bool overlap(const Rect& a, const Rect& b) {
    constexpr float e = 0.5f;  // touching edges are fine
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

bool holds(const Rect& outer, const Rect& inner) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

std::string describe(const Control& c) {
    std::ostringstream s;
    s << c.path << " [" << c.rect.x << ", " << c.rect.y << " " << c.rect.width << "x"
      << c.rect.height << "]";
    return s.str();
}

class MainLayout : public platform::testing::EngineTest,
                   public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gc-main-layout-" + std::to_string(getpid()));

    void SetUp() override {
        files::setDataDirectory(dir);
        Screen::width = GetParam().first;
        Screen::height = GetParam().second;
        Log::setStderrEnabled(false);
        scenes::registerMainScene(engine);
        engine.loadScene("Main");
        engine.frame(0);
        frames(10);  // the level settles in shuttle mode
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
        Log::setStderrEnabled(true);
        std::filesystem::remove_all(dir);
    }

    void click(const std::string& path) {
        Node* node = engine.activeScene().find(path);
        ASSERT_NE(node, nullptr) << path;
        node->getBehaviour<Button>()->onClick.Invoke();
        frames(2);
    }

    void expectClearLayout(const std::string& state) {
        std::vector<Control> controls;
        collect(engine.activeScene().find("Canvas"), "Canvas", controls);
        ASSERT_GT(controls.size(), 5u) << state;
        const Rect screen{0, 0, static_cast<float>(Screen::width),
                          static_cast<float>(Screen::height)};
        // A notice parked far away while hidden is not shown; anything that reaches into the
        // screen must lie wholly on it.
        std::erase_if(controls, [&](const Control& c) { return !overlap(screen, c.rect); });
        for (std::size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(holds(screen, controls[i].rect))
                << state << ": off the screen: " << describe(controls[i]);
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Rect& a = controls[i].rect;
                const Rect& b = controls[j].rect;
                // A panel behind the controls it frames is no overlap.
                if (!overlap(a, b) || holds(a, b) || holds(b, a)) continue;
                ADD_FAILURE() << state << ": " << describe(controls[i]) << " overlaps "
                              << describe(controls[j]);
            }
        }
    }
};

TEST_P(MainLayout, ControlsStayOnTheScreenAndApart) {
    expectClearLayout("shuttle mode");
    click("Canvas/ChangeMode");
    frames(120);  // the camera glides back to the core
    expectClearLayout("cruiser mode");
    click("Canvas/OpenBuildMenu");
    for (const char* page : {"PageTab0", "PageTab1", "PageTab2"}) {
        click(std::string("Canvas/BuildPanel/") + page);
        expectClearLayout(std::string("build menu, ") + page);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MainLayout,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080},
                                           std::pair{2400, 1080}, std::pair{2048, 1536}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
