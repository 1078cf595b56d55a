#pragma once
// The texts of the demo scene's language samples and switch.

#include "help/text_table.h"

namespace scenes::demo::text {

inline constexpr texts::TextKey kRussianSample{"demo.sample.russian"};
inline constexpr texts::TextKey kEnglishSample{"demo.sample.english"};
inline constexpr texts::TextKey kLanguage{"demo.language"};

inline constexpr texts::TextKey kAll[] = {kRussianSample, kEnglishSample, kLanguage};

}  // namespace scenes::demo::text
