#pragma once
// The texts the help box and its panel ask for.

#include "help/text_table.h"

namespace SimpleHelp::text {

inline constexpr texts::TextKey kDamageWord{"help.damageWord"};
inline constexpr texts::TextKey kDpsWord{"help.dpsWord"};
inline constexpr texts::TextKey kKeywordEnergy{"help.keyword.energy"};
inline constexpr texts::TextKey kKeywordArmor{"help.keyword.armor"};

inline constexpr texts::TextKey kAll[] = {kDamageWord, kDpsWord, kKeywordEnergy, kKeywordArmor};

}  // namespace SimpleHelp::text
