/*
 * Takes the player out of the level to the menu, the hangar, the story or a scene given by name.
 * The three fixed destinations check that the scene exists, then start a task that waits for the
 * transition, does the saving that destination needs, sets the time scale to 1 and loads. That
 * task is held in sceneChanger, so a menu or hangar change can stop an earlier one. GoToScene uses
 * no such task: it loads at once or after a delay written before the name.
 */
#include <charconv>
#include <optional>
#include <string>

#include "core/common_log.h"
#include "core/common_time.h"
#include "core/services/level_driver.h"
#include "core/services/level_saves.h"
#include "core/services/service.h"
#include "cruiser/build/build_menu.h"
#include "level/common_modes.h"
#include "level/common_stuff.h"
#include "platform/engine.h"
#include "platform/ui/text_label.h"
#include "presentation/circle_transition.h"

namespace {

// Real seconds the transition circle takes to close before the scene goes.
constexpr double kTransitionWait = 1.15;
constexpr char kDelaySeparator = '%';
const std::string kMenuScene = "Menu";
const std::string kHangarScene = "Hangar";
const std::string kStoryScene = "Story";

void loadScene(const std::string& name) {
    platform::engine().loadScene(name);
}

// A change to a scene the game does not have can never happen: it is refused before it stops,
// saves or replaces anything, so the level plays on as it was.
bool sceneExists(const std::string& name) {
    if (platform::engine().hasScene(name)) return true;
    Common::DebugLogError("There is no scene \"" + name + "\" to change to; the level plays on");
    return false;
}

// The seconds before the separator of a delayed change: a decimal number with a point or a
// comma; nullopt when the text is no number.
std::optional<float> parseDelay(std::string text) {
    // from_chars knows just the point, so "1,5" becomes "1.5" first.
    for (char& c : text) {
        if (c == ',') c = '.';
    }
    float seconds = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, seconds);
    // The whole text has to be consumed: "2s" stops at the 's' and is refused, as is an empty
    // text.
    if (error != std::errc{} || rest != end) return std::nullopt;
    return seconds;
}

}  // namespace

void CommonStuff::GoToMenu1dot15() {
    if (!sceneExists(kMenuScene)) return;
    // Stops a pending change first, so that it cannot load its own scene after this one was
    // chosen.
    StopSceneChange();
    sceneChanger = startTask(menuChange());
}

void CommonStuff::GoToHangar1dot15() {
    if (!sceneExists(kHangarScene)) return;
    // From here on GoToStory1dot15 refuses, so a story change cannot replace the hangar change
    // under way.
    goHangar = true;
    StopSceneChange();
    services::service<LevelDriver>().StopUpdate();
    sceneChanger = startTask(hangarChange());
}

void CommonStuff::GoToStory1dot15() {
    if (goHangar || !sceneExists(kStoryScene)) return;
    sceneChanger = startTask(storyChange());
}

void CommonStuff::LeaveForStory() {
    if (BuildMenu* menu = Common::buildMenu.get()) menu->ToggleBuildMode(false);
    Common::ChangeMode(true, true);
    Common::LerpTime(1);
    if (CircleSceneTransition* circle = Common::circleSceneTransition.get()) {
        circle->SetOpenedAtCenter(true);
    }
    GoToStory1dot15();
}

void CommonStuff::StopSceneChange() {
    stopTask(sceneChanger);
    sceneChanger = {};
}

void CommonStuff::GoToScene(const std::string& sceneName) {
    // Splits at the first '%': "1.5%Menu" loads Menu after 1.5 seconds, while a plain "Menu" loads
    // at once.
    const std::size_t separator = sceneName.find(kDelaySeparator);
    if (separator == std::string::npos) {
        if (sceneExists(sceneName)) loadScene(sceneName);
        return;
    }
    const std::optional<float> delay = parseDelay(sceneName.substr(0, separator));
    if (!delay) {
        Common::DebugLogError("Scene change \"" + sceneName +
                              "\" names no delay in seconds before the '%'");
        return;
    }
    const std::string name = sceneName.substr(separator + 1);
    if (!sceneExists(name)) return;
    Common::___nextSceneTime = *delay;
    Common::___nextSceneName = name;
    // The name is captured by copy, because the callback runs after this function's locals are
    // gone.
    Common::doSmthLater(
        [this, name] {
            if (platform::TextLabel* line = console.get()) line->setText("works!");
            loadScene(name);
        },
        Common::___nextSceneTime, this, false);
}

platform::Task CommonStuff::menuChange() {
    // Counted in real seconds, so the wait also ends when the level is paused at time scale 0.
    // Unlike the hangar and story changes, this one saves nothing.
    co_await platform::wait::realSeconds(kTransitionWait);
    Common::SetTimeScale(1);
    services::service<LevelDriver>().StopTasks();
    loadScene(kMenuScene);
}

platform::Task CommonStuff::hangarChange() {
    co_await platform::wait::realSeconds(kTransitionWait);
    // The driver's tasks are stopped before the saves, and the saves come before the load replaces
    // the scene.
    services::service<LevelDriver>().StopTasks();
    SaveGeneral();
    SaveEndless();
    storeCampaignRecord();
    Common::SetTimeScale(1);
    loadScene(kHangarScene);
}

platform::Task CommonStuff::storyChange() {
    co_await platform::wait::realSeconds(kTransitionWait);
    SaveGeneral();
    storeCampaignRecord();
    Common::SetTimeScale(1);
    loadScene(kStoryScene);
}

void CommonStuff::storeCampaignRecord() {
    // Endless play leaves the campaign record untouched.
    if (!Common::endlessMode) services::service<LevelSaves>().StoreCampaignRecord();
}
