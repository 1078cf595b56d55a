/*
 * Copies settings between the record and the global state, and the record to and from its file.
 */
#include "persistence/settings.h"

#include "core/common_state.h"
#include "persistence/save_file.h"

void Settings::GetCurrentSettings() {
    language = Common::GetLanguage();
    GlobalVolume = Common::GlobalVolume();
    MusicVolume = Common::MusicVolume();
    SFXVolume = Common::SFXVolume();
    sendStatistics = Common::SendStatistics;
}

void Settings::Apply() const {
    Common::SetLanguage(language);
    Common::SetGlobalVolume(GlobalVolume);
    Common::SetMusicVolume(MusicVolume);
    Common::SetSFXVolume(SFXVolume);
    Common::SendStatistics = sendStatistics;
}

void Settings::Save() {
    // Refreshes only the language, volumes and report switch. firstRunHintSeen and languageChosen
    // are written as this object holds them, so set them before saving.
    GetCurrentSettings();
    SaveFile::write(kFileName, *this);
}

std::optional<Settings> Settings::Load() {
    return SaveFile::read<Settings>(kFileName);
}
