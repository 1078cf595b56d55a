/*
 * Wraps SDL's browser, clipboard and locale calls behind standard strings, copying what SDL
 * allocated and freeing it before returning. The replay settings are consulted before SDL is
 * asked.
 */
#include "platform/application.h"

#include <SDL.h>

#include "platform/log.h"

namespace platform {

bool Application::OpenURL(const std::string& url) {
    if (!opensUrls_) {
        Log::info("Not opened while replaying: " + url);
        // Reports success, so the caller carries on as if the page had opened.
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warning("Cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::string Application::clipboardText() {
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void Application::setClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace platform

namespace platform {

std::vector<std::string> Application::preferredLanguages() {
    if (pinnedLanguages_) return *pinnedLanguages_;
    std::vector<std::string> codes;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return codes;
    // SDL ends the array with an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code = l->language;
        for (char& c : code) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        // The country is dropped and duplicates stay: en_US and en_GB give "en" twice.
        codes.push_back(std::move(code));
    }
    SDL_free(locales);
    return codes;
}

}  // namespace platform
