#pragma once
// The battle scene as the headless benchmarks start it: quiet, at the reference screen size,
// with the mixer's groups the scene looks for, and the build menu's helpers they place blocks
// with.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/common_grid.h"
#include "core/common_state.h"
#include "cruiser/build/build_item.h"
#include "cruiser/build/build_menu.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/screen.h"
#include "scenes/main/main_scene.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Saves and logs in a folder of that name under the temporary directory, no log on stderr,
/// a 1280 x 720 screen and a mixer with the three volume groups. Returns the folder.
inline std::filesystem::path prepareHeadless(const std::string& dataFolder) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / dataFolder;
    platform::files::setDataDirectory(data);
    platform::Log::setStderrEnabled(false);
    platform::Screen::width = 1280;
    platform::Screen::height = 720;
    Common::audioMixer = std::make_shared<platform::AudioMixer>();
    Common::audioMixer->expose(Common::sfxVolumeName);
    Common::audioMixer->expose(Common::MusicVolumeName);
    Common::audioMixer->expose(Common::GlobalVolumeName);
    return data;
}

/// Loads the battle scene and runs the first frames, in which the core registers and the
/// build menu opens for business.
inline void startBattle(platform::Engine& engine) {
    scenes::registerMainScene(engine);
    engine.loadScene("Main");
    engine.frame(0);
    for (int i = 0; i < 5; ++i) engine.frame(kFrame);
}

/// The build menu's entry of that build-item ID, or null.
inline BuildItem* itemFor(platform::Engine& engine, int id) {
    std::vector<BuildItem*> items;
    engine.activeScene().root()->getBehavioursInChildren<BuildItem>(items, true);
    for (BuildItem* item : items) {
        if (item->ID == id) return item;
    }
    return nullptr;
}

/// Builds the item on the cell as a player would, then runs one frame of that length; false
/// when the cell refuses it.
inline bool buildAt(platform::Engine& engine, BuildMenu& menu, BuildItem& item, Vector2Int cell,
                    float frameLength) {
    const glm::vec3 at = Common::CellToWorld(cell);
    menu.SelectCellAt({at.x, at.y});
    item.SelectThis();
    if (!menu.CanBuildHere()) return false;
    menu.BuildSelected();
    engine.frame(frameLength);
    return true;
}

}  // namespace bench
