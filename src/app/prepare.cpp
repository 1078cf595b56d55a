#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/runner.h"
#include "app/scene_registry.h"
#include "core/common_state.h"
#include "enemies/level_content.h"
#include "enemies/level_manager.h"
#include "persistence/saves/settings_at_start.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/render/sprite.h"
#include "platform/screen.h"
#include "presentation/menu/menu_content.h"
#include "presentation/menu/settings_menu.h"
#include "story/dialogue_renderer.h"
#include "story/story_library.h"
#include "story/story_renderer.h"

namespace app {
namespace {

// The language of the command line becomes the player's stored choice, so the scenes that
// apply the settings at their start keep it.
void chooseLanguage(const std::string& language) {
    if (language.empty()) return;
    saves::ApplyStoredSettings();
    Common::SetLanguage(language == "en" ? Language::Eng : Language::Rus);
    // Without a settings file the menu's default volumes are stored, not the mixer's full ones.
    Settings settings =
        settings_file::ToUpdate(menu_content::defaultSettings(platform::contentDirectory()));
    settings.languageChosen = true;
    settings.Save();
    Common::currentSettings = settings;
}

// The story named on the command line plays in the story scene.
bool chooseStory(const std::string& name) {
    if (name.empty()) return true;
    const Story::StoryContainer* story = Story::stories().find(name);
    // Dialogues play in their level's dialogue box, not full screen.
    if (!story || story->def.storyType == Story::StoryTypes::Dialogue) {
        std::string known;
        for (const auto& [each, found] : Story::stories().stories()) {
            if (found.def.storyType != Story::StoryTypes::Dialogue) known += " " + each;
        }
        std::fprintf(stderr, "gridcruiser: no story named '%s' (stories:%s)\n", name.c_str(),
                     known.c_str());
        return false;
    }
    Story::StoryStuff::nextStory = *story;
    return true;
}

}  // namespace

bool prepareEngine(platform::Engine& engine, const Options& options) {
    if (!options.dataDirectory.empty()) platform::files::setDataDirectory(options.dataDirectory);
    registerAllScenes(engine, options.devScenes);
    // The scene's canvases and camera take their shape from the screen as they are made.
    platform::Screen::width = options.screenWidth;
    platform::Screen::height = options.screenHeight;
    // The mixer's exposed volumes, in decibels, until the game's settings set them.
    if (!Common::audioMixer) {
        Common::audioMixer = std::make_shared<platform::AudioMixer>();
        Common::audioMixer->expose(Common::sfxVolumeName);
        Common::audioMixer->expose(Common::MusicVolumeName);
        Common::audioMixer->expose(Common::GlobalVolumeName);
    }
    if (!options.endless && options.level > 1) {
        std::vector<std::string> errors;
        const std::size_t count =
            enemy_content::loadCampaign(platform::contentDirectory(),
                                        LevelManager::mobsNames.size(), errors)
                .size();
        if (static_cast<std::size_t>(options.level) > count) {
            std::fprintf(stderr, "gridcruiser: --level %d: the campaign has %zu levels\n",
                         options.level, count);
            return false;
        }
    }
    // The level numbers of the command line count from 1; the driver's from 0.
    LevelManager::chosenLevel = {.endless = options.endless, .number = options.level - 1};
    Common::endlessMode = options.endless;
    chooseLanguage(options.language);
    Story::DialogueRenderer::treatAllAsWatched = options.noDialogues;
    if (!chooseStory(options.story)) return false;
    // A level named on the command line starts at once, a story its scene; otherwise the game
    // opens on the menu.
    const std::string scene = !options.scene.empty()   ? options.scene
                              : !options.story.empty() ? std::string("Story")
                              : options.levelChosen    ? std::string(kBattleScene)
                                                       : std::string(kDefaultScene);
    if (!engine.hasScene(scene)) {
        const std::vector<std::string> developers = sceneNames(true);
        if (std::ranges::find(developers, scene) != developers.end()) {
            std::fprintf(stderr, "gridcruiser: '%s' is a developers' scene: add --dev-scenes\n",
                         scene.c_str());
            return false;
        }
        std::string known;
        for (const std::string& name : sceneNames(options.devScenes)) known += " " + name;
        std::fprintf(stderr, "gridcruiser: no scene named '%s' (scenes:%s)\n", scene.c_str(),
                     known.c_str());
        return false;
    }
    engine.loadScene(scene);
    // Finishing an empty frame applies the load, so the first real frame runs the scene.
    engine.frame(0);
    return true;
}

}  // namespace app
