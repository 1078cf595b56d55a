#pragma once
// The main menu's behaviour: prepares the audio and settings state, asks for the language on
// the very first run, summarises a stored endless run and starts the other scenes after a
// short delay in which the transition plays.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/settings.h"
#include "platform/audio/audio_mixer.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/ui/text_label.h"
#include "presentation/menu/settings_menu.h"

class MenuButtons : public platform::Cloneable<MenuButtons> {
  public:
    std::string_view typeName() const override { return "MenuButtons"; }

    // Authored.
    std::vector<platform::Ref<platform::Node>> guiToHide;
    platform::Ref<platform::Node> About;
    platform::Ref<platform::Node> languageSelectMenu;
    platform::Ref<SettingsMenu> settingsMenu;
    platform::Ref<platform::Node> intro;
    platform::Ref<platform::TextLabel> endlessSessionInfo;
    platform::Ref<platform::Node> deleteEndlessText;
    /// The word for "level" in each language.
    std::vector<std::string> levelInLanguages;
    platform::Ref<platform::Node> menu;
    std::shared_ptr<platform::AudioMixer> audioMixer;
    float SceneTransitionTimeOffset = 1.15f;

    // Run-time state.
    bool shown = false;
    Settings currentSettings;

    void SelectLanguage(int language);
    void ToggleAbout();
    void CheckIntroAsPlayed();
    /// Continues the stored endless run (or starts one).
    void LoadShipAndLevel();
    void GoToScene(const std::string& sceneName);
    void DeleteEndless();
    void OpenUrl(const std::string& Url);
    void CloseApp();

    /// Shows the stored endless run's next level in the current language, or nothing.
    void ShowEndlessRun();

    void awake() override;
};
