#pragma once
// Every text the story scene puts on screen besides the stories themselves.

#include "help/text_table.h"

namespace scenes::story::text {

inline constexpr texts::TextKey kSkip{"story.skip"};
inline constexpr texts::TextKey kLoading{"story.loading"};

inline constexpr texts::TextKey kAll[] = {kSkip, kLoading};

}  // namespace scenes::story::text
