#pragma once
// A main scene with the bootstrap and the controls its commands reach: the mode-dependent
// controls, the dangerous controls, the pause menu with the controls it hides, the camera rig
// and the console line. The process-wide state the commands leave behind is reset per test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/engine_fixture.h"
#include "../platform/error_log.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "core/multi_scene_object.h"
#include "cruiser/build/build_menu.h"
#include "level/common_stuff.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "platform/ui/text_label.h"
#include "presentation/camera/camera_controller.h"

namespace bootstrap_testing {

class LevelTest : public platform::testing::EngineTest {
  protected:
    static constexpr int kFramesPerSecond = 60;

    CommonStuff* stuff = nullptr;
    CameraController* camera = nullptr;
    platform::Node* buildButton = nullptr;
    platform::Node* pauseButton = nullptr;
    platform::Node* modeButton = nullptr;
    platform::Node* pauseMenu = nullptr;
    std::vector<platform::Node*> cruiserOnly;
    std::vector<platform::Node*> shuttleOnly;
    /// The controls the pause hides; the second one is hidden from the start.
    std::vector<platform::Node*> pauseHidden;
    platform::TextLabel* console = nullptr;
    platform::testing::ErrorLog errors;

    void SetUp() override {
        // Handles and flags of an earlier test's engine must not reach this one.
        Common::timeStop = {};
        Common::IsLittleMode = false;
        Common::LootForbidden = false;
        Common::endlessMode = false;
        Common::beforeFollowPosition = {0, 0};
        Common::cameraController.reset();
        Common::buildMenu.reset();
        Common::SFXSource.reset();
        MultiSceneObject::objects.clear();
    }

    /// Builds the level scene; extra adds more to it before it goes live.
    void startLevel(bool withCamera = true, const platform::SceneBuilder& extra = {}) {
        cruiserOnly.clear();
        shuttleOnly.clear();
        pauseHidden.clear();
        scene([&](platform::Scene& s) {
            stuff = s.createNode("CommonStuff")->addBehaviour<CommonStuff>();
            BuildMenu* menu = s.createNode("BuildMenu")->addBehaviour<BuildMenu>();
            buildButton = s.createNode("OpenBuildMenu");
            menu->openBuildMenuButton = buildButton;
            stuff->buildMenu = menu;
            pauseButton = s.createNode("Pause");
            modeButton = s.createNode("ChangeMode");
            stuff->PauseButton = pauseButton;
            stuff->ChangeModeButton = modeButton;
            pauseMenu = s.createNode("PauseMenu");
            pauseMenu->setActive(false);
            stuff->pauseMenu = pauseMenu;
            for (int i = 0; i < 2; ++i) {
                cruiserOnly.push_back(s.createNode("CruiserOnly" + std::to_string(i)));
                shuttleOnly.push_back(s.createNode("ShuttleOnly" + std::to_string(i)));
                stuff->LittleModeHideGUI.push_back(cruiserOnly.back());
                stuff->LittleModeGUI.push_back(shuttleOnly.back());
            }
            for (int i = 0; i < 3; ++i) {
                pauseHidden.push_back(s.createNode("PauseHidden" + std::to_string(i)));
                stuff->pauseHideGUI.push_back(pauseHidden.back());
            }
            pauseHidden[1]->setActive(false);
            console = s.createNode("Console")->addBehaviour<platform::TextLabel>();
            stuff->console = console;
            camera = nullptr;
            if (withCamera) {
                camera = s.createNode("CameraRig")->addBehaviour<CameraController>();
                stuff->cameraController = camera;
            }
            if (extra) extra(s);
        });
    }

    /// Starts the level and lets the first mode change and its ramp to full speed finish.
    void startInShuttleMode(bool withCamera = true, const platform::SceneBuilder& extra = {}) {
        startLevel(withCamera, extra);
        frames(3 + kFramesPerSecond + 1);
    }

    void seconds(double realSeconds) {
        frames(static_cast<int>(realSeconds * kFramesPerSecond + 0.5));
    }

    float timeScale() { return engine.time().timeScale(); }
    std::string sceneName() { return engine.activeScene().name(); }

    static bool shown(const std::vector<platform::Node*>& nodes) {
        for (const platform::Node* node : nodes) {
            if (!node->activeSelf()) return false;
        }
        return true;
    }
    static bool hidden(const std::vector<platform::Node*>& nodes) {
        for (const platform::Node* node : nodes) {
            if (node->activeSelf()) return false;
        }
        return true;
    }
};

}  // namespace bootstrap_testing
