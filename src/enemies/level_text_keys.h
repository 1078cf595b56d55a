#pragma once
// The texts of the level driver: the level caption and the end of the campaign, and the
// caption of the button back to the hangar after a finished level, the label that tells the
// progress was saved, and the notice of the boss's dropped engine.

#include "help/text_table.h"

namespace level_text {

/// Followed by the level's number.
inline constexpr texts::TextKey kCaption{"level.caption"};
inline constexpr texts::TextKey kEnd{"level.end"};
inline constexpr texts::TextKey kToHangar{"level.to_hangar"};
inline constexpr texts::TextKey kProgressSaved{"level.progress_saved"};

/// The boss's engine has dropped: the level ends once it is picked up.
inline constexpr texts::TextKey kBossEngine{"level.boss_engine"};

inline constexpr texts::TextKey kAll[] = {kCaption, kEnd, kToHangar, kProgressSaved, kBossEngine};

}  // namespace level_text
