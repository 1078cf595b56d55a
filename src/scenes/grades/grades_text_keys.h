#pragma once
// Every text the grade tree screen puts on screen besides the nodes' own info texts.

#include "help/text_table.h"

namespace scenes::grades::text {

inline constexpr texts::TextKey kTitle{"grades.title"};
inline constexpr texts::TextKey kPoints{"grades.points"};
inline constexpr texts::TextKey kLevel{"grades.level"};
inline constexpr texts::TextKey kPrice{"grades.price"};
inline constexpr texts::TextKey kGain{"grades.gain"};
inline constexpr texts::TextKey kBuy{"grades.buy"};
inline constexpr texts::TextKey kSave{"grades.save"};
inline constexpr texts::TextKey kSaved{"grades.saved"};
inline constexpr texts::TextKey kBack{"grades.back"};
inline constexpr texts::TextKey kPick{"grades.pick"};
/// The button of the menu and the map that opens the tree.
inline constexpr texts::TextKey kOpen{"grades.open"};

inline constexpr texts::TextKey kAll[] = {kTitle, kPoints, kLevel, kPrice, kGain, kBuy,
                                          kSave,  kSaved,  kBack,  kPick,  kOpen};

}  // namespace scenes::grades::text
