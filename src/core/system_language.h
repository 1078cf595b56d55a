#pragma once
// The language a player who has never chosen one gets: the system's preferred one.

#include <string>
#include <vector>

#include "core/language.h"

namespace core {

/// Russian when the most preferred language is Russian, English otherwise (also for none).
Language LanguageOfLocales(const std::vector<std::string>& languageCodes);
/// LanguageOfLocales of the system's preferred languages.
Language SystemLanguage();

}  // namespace core
