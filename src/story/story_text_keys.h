#pragma once
// The texts the story module puts on screen besides the stories themselves: the notice that
// the story about to play is a memory, and the hint that a tap moves a story or dialogue on.

#include "help/text_table.h"

namespace Story::text {

inline constexpr texts::TextKey kMemoryTitle{"story.memory_title"};
inline constexpr texts::TextKey kMemoryNotice{"story.memory_notice"};
inline constexpr texts::TextKey kTapHint{"story.tap_hint"};

inline constexpr texts::TextKey kAll[] = {kMemoryTitle, kMemoryNotice, kTapHint};

}  // namespace Story::text
