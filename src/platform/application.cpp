#include "platform/application.h"

#include <SDL.h>

#include "platform/log.h"

namespace platform {

bool Application::OpenURL(const std::string& url) {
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
