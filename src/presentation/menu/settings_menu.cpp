/*
 * Moves settings between three places: the file, the panel's record and the values in effect in
 * Common. Opening and cancelling go from file to record to Common to the widgets, while a slider
 * goes straight to Common and from there back into the record. Saving collects the values in
 * effect before writing, so what is heard and seen is what reaches the file. Handlers that can run
 * before Init check that the record exists.
 */
#include "presentation/menu/settings_menu.h"

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/system_language.h"
#include "persistence/saves/save_guard.h"
#include "persistence/saves/settings_at_start.h"

namespace settings_file {

std::optional<Settings> Read() {
    return saves::ReadOrSetAside<Settings>(Settings::kFileName, saves::SaveKind::Settings);
}

bool Write(Settings& settings) {
    settings.GetCurrentSettings();
    return saves::WriteOrTell(Settings::kFileName, settings, saves::SaveKind::Settings);
}

Settings ToUpdate(const Settings& defaults) {
    // Returns a copy, so the caller's edits do not touch the settings read at start.
    if (Common::currentSettings) return *Common::currentSettings;
    Settings settings = defaults;
    settings.language = Common::GetLanguage();
    settings.languageChosen = false;
    Common::SetGlobalVolume(defaults.GlobalVolume);
    Common::SetMusicVolume(defaults.MusicVolume);
    Common::SetSFXVolume(defaults.SFXVolume);
    return settings;
}

}  // namespace settings_file

void SettingsMenu::Init(bool forceInit) {
    if (state_->init && !forceInit) return;
    // Set before the steps below because ApplySettings goes through CheckInit, which refuses to
    // work while this is false.
    state_->init = true;
    // Published before UpdateUI, whose RefreshLang takes the flag from the shared list and not
    // from the panel's own.
    Common::languageFlags = languageFlags;
    LoadSettings();
    ApplySettings();
    UpdateUI();
}

// Leaves a record behind in either case, which is why CancelSettings can use it without CheckInit.
void SettingsMenu::LoadSettings() {
    std::optional<Settings> stored = settings_file::Read();
    state_->settings = stored ? *stored : defaultSettings.Clone();
    // Nothing stored: the player has not chosen a language yet, so the system's stands.
    if (!stored) state_->settings->language = core::SystemLanguage();
}

bool SettingsMenu::CheckInit() const {
    if (state_->init && state_->settings) return true;
    Common::DebugLogError("Trying to use uninitialized settings!");
    return false;
}

void SettingsMenu::ApplySettings() {
    if (CheckInit()) state_->settings->Apply();
}

void SettingsMenu::SaveCurrentSettings() {
    if (CheckInit()) settings_file::Write(*state_->settings);
}

void SettingsMenu::CancelSettings() {
    LoadSettings();
    state_->settings->Apply();
    UpdateUI();
}

// The defaults are put in effect first, since Write fills the record from the values in effect.
// Writing before applying would store the old values again.
void SettingsMenu::ReturnToDefaults() {
    defaultSettings.Apply();
    UpdateUI();
    if (!state_->settings) state_->settings = defaultSettings.Clone();
    settings_file::Write(*state_->settings);
}

void SettingsMenu::UpdateUI() {
    // Without the block, a slider that reports its change would make OnVolumeChanged read all
    // three sliders while the later ones still show old values, and those would overwrite the
    // volumes in effect.
    state_->blockOnVolumeChanged = true;
    if (platform::Slider* s = globalVolume.get()) s->setValue(Common::GlobalVolume());
    if (platform::Slider* s = musicVolume.get()) s->setValue(Common::MusicVolume());
    if (platform::Slider* s = SFXVolume.get()) s->setValue(Common::SFXVolume());
    state_->blockOnVolumeChanged = false;
    RefreshLang();
    RefreshStatisticsSwitch();
}

// A language without a flag in the list leaves the picture as it was.
void SettingsMenu::RefreshLang() {
    platform::Image* flag = flagImage.get();
    const auto index = static_cast<std::size_t>(Common::GetLanguage());
    if (flag && index < Common::languageFlags.size()) flag->sprite = Common::languageFlags[index];
}

void SettingsMenu::OnVolumeChanged() {
    if (state_->blockOnVolumeChanged) return;
    if (platform::Slider* s = globalVolume.get()) Common::SetGlobalVolume(s->value());
    if (platform::Slider* s = musicVolume.get()) Common::SetMusicVolume(s->value());
    if (platform::Slider* s = SFXVolume.get()) Common::SetSFXVolume(s->value());
    if (state_->settings) state_->settings->GetCurrentSettings();
}

void SettingsMenu::SetLanguage(int lang) {
    // Checked before the cast, so no number outside the enumeration reaches the record or Common.
    if (lang < 0 || lang >= kLanguageCount) {
        Common::DebugLogError("No language number " + std::to_string(lang));
        return;
    }
    if (state_->settings) state_->settings->language = static_cast<Language>(lang);
    Common::SetLanguage(static_cast<Language>(lang));
    RefreshLang();
}

void SettingsMenu::SetStatisticsReports(bool on) {
    Common::SendStatistics = on;
    if (state_->settings) state_->settings->sendStatistics = on;
    Common::DebugLog(std::string("Statistics reports ") + (on ? "on" : "off"));
    RefreshStatisticsSwitch();
}

void SettingsMenu::RefreshStatisticsSwitch() {
    MultiLangText* caption = statisticsSwitchText.get();
    if (!caption) return;
    caption->textInLanguages = Common::SendStatistics ? statisticsOnTexts : statisticsOffTexts;
    // Run again after the texts are swapped, so the caption picks from the new list.
    caption->startStep();
}
