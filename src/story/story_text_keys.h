#pragma once
// The texts the story module puts over the battle besides the stories themselves: the notice
// that the story about to play is a memory.

#include "help/text_table.h"

namespace Story::text {

inline constexpr texts::TextKey kMemoryTitle{"story.memory_title"};
inline constexpr texts::TextKey kMemoryNotice{"story.memory_notice"};

inline constexpr texts::TextKey kAll[] = {kMemoryTitle, kMemoryNotice};

}  // namespace Story::text
