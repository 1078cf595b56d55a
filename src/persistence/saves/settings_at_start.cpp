/*
 * Reads the stored settings at scene start, puts them into effect and keeps a copy in
 * Common::currentSettings. With no usable record, only the language is set.
 */
#include "persistence/saves/settings_at_start.h"

#include <cstdio>

#include "core/common_log.h"
#include "core/common_state.h"
#include "core/system_language.h"
#include "persistence/saves/save_guard.h"

namespace saves {

std::optional<Settings> ApplyStoredSettings() {
    auto stored = ReadOrSetAside<Settings>(Settings::kFileName, SaveKind::Settings);
    // Covers both a missing file and an unreadable one, which the guard has already set aside;
    // currentSettings is left unchanged.
    if (!stored) {
        // The player has not chosen yet: the system's language until they do.
        Common::SetLanguage(core::SystemLanguage());
        return std::nullopt;
    }
    stored->Apply();
    Common::currentSettings = *stored;
    char volumes[96];
    // Bounded by the buffer size, so a very long number is cut short rather than written past the
    // end.
    std::snprintf(volumes, sizeof volumes, "volumes %.2f, music %.2f, effects %.2f",
                  stored->GlobalVolume, stored->MusicVolume, stored->SFXVolume);
    Common::DebugLog(std::string("Settings applied: language ") +
                     (stored->language == Language::Eng ? "Eng" : "Rus") + ", " + volumes);
    return stored;
}

}  // namespace saves
