/*
 * Picks Russian or English from the system's language list; only a first entry of exactly "ru"
 * gives Russian.
 */
#include "core/system_language.h"

#include "platform/application.h"

namespace core {

Language LanguageOfLocales(const std::vector<std::string>& languageCodes) {
    if (!languageCodes.empty() && languageCodes.front() == "ru") return Language::Rus;
    return Language::Eng;
}

Language SystemLanguage() {
    return LanguageOfLocales(platform::Application::preferredLanguages());
}

}  // namespace core
