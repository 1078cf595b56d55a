#pragma once
// The authored numbers of the menus: the scene-change delay, the music's tracks and fades,
// the default settings and the campaign map's colours, read from content/menu/menu.json.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "persistence/settings.h"

namespace menu_content {

struct MusicDef {
    float fadeDuration = 2;
    float startDelay = 0.5f;
    std::vector<std::string> tracks;
    /// x the start, y the end of each track in seconds (0: the clip's end).
    std::vector<glm::vec2> startEndTimes;
    float volume = 1;
};

struct MapDef {
    glm::vec4 completedColor{0.3f, 0.8f, 0.4f, 1};
    glm::vec4 availableColor{1, 0.8f, 0.3f, 1};
    glm::vec4 lockedColor{0.4f, 0.4f, 0.5f, 1};
    glm::vec2 startButtonOffset{0, -80};
    float transitionSeconds = 1.15f;
    float startDelaySeconds = 1.15f;
};

struct MenuDef {
    float sceneTransitionSeconds = 1.15f;
    MusicDef music;
    Settings defaultSettings;
    MapDef map;
};

/// The menus' content; problems as "menu/menu.json:line: message", each leaving that value
/// at its default. Unknown track names are problems too.
MenuDef load(const std::string& contentDir, std::vector<std::string>& errors);

/// The authored default settings alone, for the scenes that write the settings file before
/// the menu has run; the content check reports the file's problems.
Settings defaultSettings(const std::string& contentDir);

}  // namespace menu_content
