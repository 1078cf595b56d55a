/*
 * Finds one font file on first use and opens it once per requested pixel size, keeping each opened
 * size until shutdown. Every public query goes through impl(), which runs the search a single time
 * and remembers failure. After a failure get() returns null, and the metric methods fall back to
 * plain numbers so that layout can go on without a font.
 */
#include "platform/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <unordered_map>

#include "platform/log.h"

#ifndef GC_FONT_BUILD_PATH
#define GC_FONT_BUILD_PATH ""
#endif

namespace platform::ui {

struct Fonts::Impl {
    std::string path;
    bool failed = false;
    std::unordered_map<int, TTF_Font*> fonts;
    std::unordered_map<std::uint64_t, int> advances;
};

Fonts& Fonts::instance() {
    static Fonts fonts;
    return fonts;
}

Fonts::~Fonts() {
    if (!impl_) return;
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : impl_->fonts) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
    delete impl_;
}

Fonts::Impl* Fonts::impl() {
    if (impl_) return impl_;
    impl_ = new Impl();
    namespace fs = std::filesystem;
    std::vector<std::string> candidates;
    if (char* base = SDL_GetBasePath()) {
        candidates.push_back(std::string(base) + "fonts/DejaVuSans.ttf");
        SDL_free(base);
    }
    candidates.emplace_back(GC_FONT_BUILD_PATH);
    candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (const std::string& c : candidates) {
        std::error_code ec;
        // The error_code overload makes an unreadable path count as absent instead of throwing.
        if (!c.empty() && fs::is_regular_file(c, ec)) {
            impl_->path = c;
            break;
        }
    }
    if (impl_->path.empty()) {
        Log::error("the font DejaVuSans.ttf was not found next to the game or in the build");
        impl_->failed = true;
    } else if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::error(std::string("cannot start the font renderer: ") + TTF_GetError());
        impl_->failed = true;
    }
    return impl_;
}

const std::string& Fonts::path() {
    return impl()->path;
}

TTF_Font* Fonts::get(int pixelSize) {
    Impl* d = impl();
    // Tested before the cache, so one failed open turns off every size, including those already
    // opened.
    if (d->failed) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > 400) pixelSize = 400;
    auto it = d->fonts.find(pixelSize);
    if (it != d->fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(d->path.c_str(), pixelSize);
    if (!font) {
        Log::error(std::string("cannot open the font: ") + TTF_GetError());
        d->failed = true;
        return nullptr;
    }
    TTF_SetFontKerning(font, 0);
    d->fonts.emplace(pixelSize, font);
    return font;
}

int Fonts::advance(char32_t code, int pixelSize) {
    Impl* d = impl();
    // Size in the high half, character in the low half: size 20 with 'A' (65) gives 20 * 2^32 +
    // 65, so no two pairs of valid values collide.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | code;
    auto it = d->advances.find(key);
    if (it != d->advances.end()) return it->second;
    int adv = 0;
    if (TTF_Font* f = get(pixelSize)) {
        int minx, maxx, miny, maxy;
        if (TTF_GlyphMetrics32(f, static_cast<Uint32>(code), &minx, &maxx, &miny, &maxy, &adv) !=
            0) {
            adv = 0;
        }
    }
    // A zero from a missing font or failed lookup is cached too, so it is not tried again.
    d->advances.emplace(key, adv);
    return adv;
}

int Fonts::lineSkip(int pixelSize) {
    TTF_Font* f = get(pixelSize);
    // Without a font a line is taken to be as tall as the pixel size.
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

int Fonts::ascent(int pixelSize) {
    TTF_Font* f = get(pixelSize);
    return f ? TTF_FontAscent(f) : pixelSize;
}

}  // namespace platform::ui
