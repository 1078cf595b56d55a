/*
 * Sets up the menu scene and starts the other scenes from it. On the first visit of a run, awake
 * applies the stored settings or falls back to the system's language, and opens the language panel
 * if no choice is on record; later visits just remove the intro. The handlers that change scene
 * write the game mode to shared state first and load after a delay, so the next scene finds it
 * there. currentSettings holds what awake read until SelectLanguage writes it back.
 */
#include "presentation/menu/menu_buttons.h"

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "core/multi_scene_object.h"
#include "core/system_language.h"
#include "enemies/level_manager.h"
#include "persistence/saves/endless_saver.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"

namespace {

const std::string kMainScene = "Main";

void loadLater(const std::string& scene, float seconds, platform::Behaviour* on) {
    // The name is captured by value, as the caller's string may be gone when the delay ends.
    Common::doSmthLater([scene] { platform::engine().loadSceneAsync(scene); }, seconds, on);
}

}  // namespace

void MenuButtons::awake() {
    if (audioMixer) Common::audioMixer = audioMixer;
    if (SettingsMenu* panel = settingsMenu.get()) panel->Init(false);
    Common::alwaysActiveMono = this;
    const MultiSceneObject* carrier = MultiSceneObject::FindObjectWithName(Common::SFXSourceName);
    Common::SFXSource = carrier ? carrier->node()->getBehaviour<platform::AudioSource>() : nullptr;

    if (Common::wasIntroPlayed) {
        if (platform::Node* n = intro.get()) platform::engine().destroy(n);
    } else {
        const std::optional<Settings> stored = settings_file::Read();
        // A battle started first may have stored its hint's mark before any language choice.
        const bool ask = !stored || !stored->languageChosen;
        if (platform::Node* panel = languageSelectMenu.get()) panel->setActive(ask);
        if (stored) {
            currentSettings = *stored;
            currentSettings.Apply();
            if (ask) platform::Log::info("No language chosen yet: asking for it");
        } else {
            currentSettings = Settings{};
            // Until the player picks a language, the system's.
            const Language system = core::SystemLanguage();
            Common::SetLanguage(system);
            Common::DebugLog(std::string("No settings yet: the language of the system, ") +
                             (system == Language::Rus ? "Rus" : "Eng"));
        }
    }
    // Set here without waiting for the intro to end, so the next visit skips the settings block
    // even if the intro was cut short.
    Common::wasIntroPlayed = true;
    // Has to follow the language setup, because the word in the line depends on the current
    // language.
    ShowEndlessRun();
    Common::SetTimeScale(1);
}

void MenuButtons::ShowEndlessRun() {
    const auto run = EndlessSaver::LoadProgress(EndlessSaver::kFileName, false);
    platform::TextLabel* info = endlessSessionInfo.get();
    // Done before the return for a missing label, so the button follows the save either way.
    if (platform::Node* button = deleteEndlessText.get()) button->setActive(run.has_value());
    if (!info) return;
    if (!run) {
        info->setText("");
        return;
    }
    const auto language = static_cast<std::size_t>(Common::GetLanguage());
    // A language with no word in the list gives an empty one, and the number is still shown.
    const std::string word = language < levelInLanguages.size() ? levelInLanguages[language] : "";
    // A stored level of 4 is shown as 5.
    info->setText(word + " " + std::to_string(static_cast<long long>(run->level) + 1));
}

void MenuButtons::SelectLanguage(int language) {
    // Checked before the cast, so a wrongly authored button can't pass on a value outside the
    // languages.
    if (language < 0 || language >= kLanguageCount) {
        Common::DebugLogError("No language number " + std::to_string(language));
        return;
    }
    Common::SetLanguage(static_cast<Language>(language));
    if (platform::Node* panel = languageSelectMenu.get()) panel->setActive(false);
    // Every label was rewritten by the language change; the endless line is built here.
    ShowEndlessRun();
    if (SettingsMenu* panel = settingsMenu.get()) panel->SetLanguage(language);
    // This mark keeps awake from asking again on the next start.
    currentSettings.languageChosen = true;
    settings_file::Write(currentSettings);
}

void MenuButtons::ToggleAbout() {
    // Both calls use the old state: on opening, shown is false, which hides this list and shows
    // About. Flipping it any earlier would swap the two.
    for (const auto& ref : guiToHide) {
        if (platform::Node* n = ref.get()) n->setActive(shown);
    }
    if (platform::Node* about = About.get()) about->setActive(!shown);
    shown = !shown;
}

void MenuButtons::CheckIntroAsPlayed() {
    Common::wasIntroPlayed = true;
}

void MenuButtons::LoadShipAndLevel() {
    Common::LoadShipAndLevel = true;
    Common::endlessMode = true;
    LevelManager::chosenLevel = {.endless = true, .number = 0};
    loadLater(kMainScene, SceneTransitionTimeOffset, this);
}

void MenuButtons::GoToScene(const std::string& sceneName) {
    // Clears both endless marks that LoadShipAndLevel sets, or a scene chosen afterwards would
    // start in endless mode. The chosen level's number is left as it is.
    Common::endlessMode = false;
    LevelManager::chosenLevel.endless = false;
    loadLater(sceneName, SceneTransitionTimeOffset, this);
}

void MenuButtons::DeleteEndless() {
    EndlessSaver::DeleteProgress(EndlessSaver::kFileName);
    // The same result ShowEndlessRun gives when there is no run, without reading the save again.
    if (platform::Node* button = deleteEndlessText.get()) button->setActive(false);
    if (platform::TextLabel* info = endlessSessionInfo.get()) info->setText("");
}

void MenuButtons::OpenUrl(const std::string& Url) {
    platform::Application::OpenURL(Url);
}

void MenuButtons::CloseApp() {
    platform::Application::Quit();
}
