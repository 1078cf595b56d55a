#pragma once
// What the player is told about the save files: a damaged one set aside and started anew, or
// one that could not be written; each followed by the name of what it holds.

#include "help/text_table.h"

namespace save_text {

inline constexpr texts::TextKey kReset{"saves.reset"};
inline constexpr texts::TextKey kWriteFailed{"saves.write_failed"};
inline constexpr texts::TextKey kCampaign{"saves.campaign"};
inline constexpr texts::TextKey kDialogues{"saves.dialogues"};
inline constexpr texts::TextKey kEndless{"saves.endless"};
inline constexpr texts::TextKey kGeneral{"saves.general"};
inline constexpr texts::TextKey kSettings{"saves.settings"};

inline constexpr texts::TextKey kAll[] = {kReset,   kWriteFailed, kCampaign, kDialogues,
                                          kEndless, kGeneral,     kSettings};

}  // namespace save_text
