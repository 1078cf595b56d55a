// The battle HUD at phone and tablet shapes: every control on the screen and none on another.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "../../platform/engine_fixture.h"
#include "core/common_grid.h"
#include "core/common_log.h"
#include "core/common_state.h"
#include "cruiser/build/build_menu.h"
#include "enemies/level_manager.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "scenes/main/main_scene.h"
#include "shuttle/my_ship.h"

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
        Rect rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
        if (const auto* label = child->getBehaviour<TextLabel>()) {
            // A line of text takes the width of its words, where its alignment puts them.
            const float w = std::min(rect.width, label->preferredWidth() * label->pixelScale());
            const int column = static_cast<int>(label->alignment) % 3;  // left, centre, right
            rect.x += (rect.width - w) * 0.5f * static_cast<float>(column);
            rect.width = w;
        }
        out.push_back({at, rect});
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

class MainLayout : public platform::testing::ScreenSizeTest {
  protected:
    void SetUp() override {
        useScreen("main-layout");
        scenes::registerMainScene(engine);
        engine.loadScene("Main");
        engine.frame(0);
        frames(10);  // the level settles in shuttle mode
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

    /// Every label shown under path reads at least 16 px on a 720-line screen, and as much
    /// larger as the screen's UI is scaled.
    void expectReadableLabels(const std::string& path, const std::string& state) {
        Node* root = engine.activeScene().find(path);
        ASSERT_NE(root, nullptr) << path;
        const float uiScale = std::min(Screen::width / 1280.0f, Screen::height / 720.0f);
        std::vector<TextLabel*> labels;
        root->getBehavioursInChildren<TextLabel>(labels, false);
        ASSERT_FALSE(labels.empty()) << state;
        for (const TextLabel* label : labels) {
            if (label->text().empty()) continue;
            const float pixels = label->appliedFontSize() * label->pixelScale();
            EXPECT_GE(pixels + 0.01f, 16 * uiScale)
                << state << ": " << label->node()->name() << " \"" << label->text() << "\"";
        }
    }

    /// Nothing else shown comes within gap units (scaled like the UI) of the control at path.
    void expectKeptApart(const std::string& path, float gap, const std::string& state) {
        std::vector<Control> controls;
        collect(engine.activeScene().find("Canvas"), "Canvas", controls);
        const float uiScale = std::min(Screen::width / 1280.0f, Screen::height / 720.0f);
        const auto self = std::find_if(controls.begin(), controls.end(),
                                       [&](const Control& c) { return c.path == path; });
        ASSERT_NE(self, controls.end()) << path << " is not shown";
        const float g = gap * uiScale;
        const Rect around{self->rect.x - g, self->rect.y - g, self->rect.width + 2 * g,
                          self->rect.height + 2 * g};
        for (const Control& other : controls) {
            if (other.path == path || !overlap(around, other.rect)) continue;
            ADD_FAILURE() << state << ": " << describe(other) << " comes within " << gap << " of "
                          << describe(*self);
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
    // A station makes a network: its readout line keeps to the top right corner, its number
    // stands over the station.
    click("Canvas/BuildPanel/PageTab1");
    const Vector2Int core = core::gridGeometry().half();
    const Vector2Int cell{core.x + 1, core.y};
    const glm::vec3 centre = Common::CellToWorld(cell);
    Common::buildMenu->SelectCellAt({centre.x, centre.y});
    click("Canvas/BuildPanel/Page1/Item_power_station");
    click("Canvas/BuildPanel/BuildButton");
    frames(30);
    const float uiScale = std::min(Screen::width / 1280.0f, Screen::height / 720.0f);
    const Node* line = engine.activeScene().find("Canvas/EnergyNetworks/EnergyNetwork0");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->activeInHierarchy());
    const auto c = line->getBehaviour<RectTransform>()->worldCorners();
    EXPECT_NEAR(c[2].x, Screen::width - 15 * uiScale, 1) << "right edge";
    EXPECT_NEAR(c[2].y, Screen::height - 108 * uiScale, 1) << "top edge";
    // Its words stand on a backdrop, so they read over bright blocks too.
    const Node* back = engine.activeScene().find("Canvas/EnergyNetworks/EnergyBackdrop0");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->activeInHierarchy());
    const auto* words = line->getBehaviour<TextLabel>();
    const float wordsWidth = words->preferredWidth() * words->pixelScale();
    const auto bc = back->getBehaviour<RectTransform>()->worldCorners();
    EXPECT_TRUE(holds({bc[0].x, bc[0].y, bc[2].x - bc[0].x, bc[2].y - bc[0].y},
                      {c[2].x - wordsWidth, c[0].y, wordsWidth, c[2].y - c[0].y}))
        << "the backdrop does not cover the line's words";
    const Node* tag = engine.activeScene().find("Canvas/EnergyNetworks/EnergyTag0");
    ASSERT_NE(tag, nullptr);
    const glm::vec3 station =
        Common::mainCamera->WorldToScreenPoint(Common::CellToWorld(Vector2Int{cell.x, cell.y + 2}));
    const glm::vec3 tagAt = tag->position();
    EXPECT_NEAR(tagAt.x, station.x, 2 * uiScale);
    EXPECT_NEAR(tagAt.y, station.y, 40 * uiScale);
    expectClearLayout("a network's readout");

    // A refusal high on the screen (a station three cells above the core touches nothing): its
    // banner reads on the screen and hides none of the check cells the player is building on.
    const Vector2Int high{core.x, core.y + 3};
    const glm::vec3 highAt = Common::CellToWorld(high);
    Common::buildMenu->SelectCellAt({highAt.x, highAt.y});
    frames(2);
    Common::buildMenu->ExplainRefusal();
    frames(1);
    const Node* banner = engine.activeScene().find("Canvas/BuildNotification");
    ASSERT_NE(banner, nullptr);
    const auto b = banner->getBehaviour<RectTransform>()->worldCorners();
    const Rect bannerRect{b[0].x, b[0].y, b[2].x - b[0].x, b[2].y - b[0].y};
    EXPECT_TRUE(holds({0, 0, float(Screen::width), float(Screen::height)}, bannerRect))
        << "refusal banner off the screen: " << describe({"banner", bannerRect});
    const glm::vec2 half = core::gridGeometry().cellSize * 0.5f;
    std::size_t cellsShown = 0;
    for (const auto& ref : Common::buildMenu->checkingCells) {
        const SpriteRenderer* sprite = ref.get();
        if (!sprite || !sprite->node()->activeInHierarchy()) continue;
        ++cellsShown;
        const glm::vec3 at = sprite->node()->position();
        const glm::vec3 lo = Common::mainCamera->WorldToScreenPoint(at - glm::vec3(half, 0));
        const glm::vec3 hi = Common::mainCamera->WorldToScreenPoint(at + glm::vec3(half, 0));
        const Rect cellRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        EXPECT_FALSE(overlap(bannerRect, cellRect))
            << "the refusal banner " << describe({"banner", bannerRect}) << " hides "
            << describe({sprite->node()->name(), cellRect});
    }
    EXPECT_GT(cellsShown, 0u);
    expectClearLayout("a refusal");
    frames(200);  // the banner goes after a few seconds

    // The help box opens beside the build menu, clear of its buttons, with readable text.
    click("Canvas/BuildPanel/PageTab0");
    click("Canvas/BuildPanel/Page0/Item_light_armour");
    click("Canvas/BuildPanel/HelpButton");
    expectClearLayout("help box");
    expectKeptApart("Canvas/HelpBox", 8, "help box");
    expectReadableLabels("Canvas/HelpBox", "help box");
}

TEST_P(MainLayout, TheConsoleLineKeepsOffTheDialogueBoxAndTheShuttle) {
    Node* box = engine.activeScene().find("Canvas/DialogueBox");
    ASSERT_NE(box, nullptr);
    box->setActive(true);
    Common::DebugLog("a line for the console");
    const auto rectOf = [](const Node* node) {
        const auto c = node->getBehaviour<RectTransform>()->worldCorners();
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    const Node* console = engine.activeScene().find("Canvas/Console");
    ASSERT_NE(console, nullptr);
    const MyShip* shuttle = engine.activeScene().root()->getBehaviourInChildren<MyShip>();
    ASSERT_NE(shuttle, nullptr);
    const float reach = 30 * std::min(Screen::width / 1280.0f, Screen::height / 720.0f);
    for (const char* mode : {"shuttle mode", "cruiser mode"}) {
        if (std::string(mode) == "cruiser mode") {
            click("Canvas/ChangeMode");
            frames(120);  // the camera glides back to the core
        }
        frames(1);
        const Rect line = rectOf(console);
        EXPECT_FALSE(overlap(line, rectOf(box)))
            << mode << ": the console line " << describe({"Console", line})
            << " crosses the dialogue box";
        const glm::vec3 at = Common::mainCamera->WorldToScreenPoint(shuttle->node()->position());
        EXPECT_FALSE(overlap(line, {at.x - reach, at.y - reach, 2 * reach, 2 * reach}))
            << mode << ": the console line " << describe({"Console", line})
            << " crosses the shuttle at " << at.x << ", " << at.y;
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
