#pragma once
// The settings panel of the menus: three volume sliders, the language buttons with the
// current language's flag, the switch of the gameplay reports, and save, cancel and reset. Changes
// take effect at once; only save, reset and the first language choice write them to the settings
// file.

#include <memory>
#include <optional>
#include <vector>

#include "core/common_state.h"
#include "help/multi_lang.h"
#include "persistence/settings.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace Common {
/// One flag per language, published by the settings panel.
inline std::vector<std::shared_ptr<const platform::Sprite>> languageFlags;
}  // namespace Common

class SettingsMenu : public platform::Cloneable<SettingsMenu> {
  public:
    std::string_view typeName() const override { return "SettingsMenu"; }

    // Authored.
    Settings defaultSettings;
    platform::Ref<platform::Slider> globalVolume;
    platform::Ref<platform::Slider> musicVolume;
    platform::Ref<platform::Slider> SFXVolume;
    platform::Ref<platform::Image> flagImage;
    std::vector<std::shared_ptr<const platform::Sprite>> languageFlags;
    /// The report switch's caption and its texts for on and off, one entry per language.
    platform::Ref<MultiLangText> statisticsSwitchText;
    std::vector<std::string> statisticsOnTexts;
    std::vector<std::string> statisticsOffTexts;

    /// The record the panel edits; none until the start step has run.
    std::optional<Settings>& settings() { return state_->settings; }
    bool init() const { return state_->init; }

    /// Publishes the flags, reads the file and applies it; once unless forced.
    void Init(bool forceInit);
    /// The stored settings, or the defaults when there is no file (or it could not be read).
    void LoadSettings();
    /// False, with an error logged, before the start step.
    bool CheckInit() const;
    void ApplySettings();
    void SaveCurrentSettings();
    void CancelSettings();
    void ReturnToDefaults();
    void UpdateUI();
    void RefreshLang();
    void OnVolumeChanged();
    void SetLanguage(int lang);
    /// The report switch: takes effect at once, reaches the file as the volumes do.
    void SetStatisticsReports(bool on);
    void ToggleStatisticsReports() { SetStatisticsReports(!Common::SendStatistics); }
    void RefreshStatisticsSwitch();

    void start() override { Init(false); }

  private:
    struct State {
        std::optional<Settings> settings;
        bool init = false;
        bool blockOnVolumeChanged = false;
    };
    platform::Fresh<State> state_;
};

namespace settings_file {
/// The stored settings; none without a file, and none for a damaged file, which is set
/// aside and reported.
std::optional<Settings> Read();
/// Takes the current values into the record and writes it; false (reported) when it failed.
bool Write(Settings& settings);
/// The record a write outside the panel (a first battle's hint mark, a language given on the
/// command line) starts from: the one read at start, or, when none was, the given defaults
/// with the language in effect and no language chosen yet. Their volumes are put in effect
/// too, since a write takes the values in effect and those are still the mixer's full ones.
Settings ToUpdate(const Settings& defaults);
}  // namespace settings_file
