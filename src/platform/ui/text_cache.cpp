/*
 * Draws a label's laid-out glyphs into an SDL texture, with its pixels also available as an image,
 * and keeps one entry per object index. get() reuses an entry while the object generation and
 * signature match, and otherwise releases and redraws it. byTexture_ leads from a texture back to
 * its entry and has to change together with the entry's texture. endFrame() advances the frame
 * number that get() stamps on entries and drops the idle ones.
 */
#include "platform/ui/text_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "platform/render/render_context.h"
#include "platform/ui/font.h"
#include "platform/ui/text_label.h"

namespace platform {

// The renderer must outlive the cache, because SDL frees a renderer's textures along with it.
TextCache::~TextCache() {
    for (auto& [k, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
}

void TextCache::release(Entry& e) {
    if (e.texture) {
        // The lookup goes first, so no key is left for a destroyed texture whose address SDL may
        // hand out again.
        byTexture_.erase(e.texture);
        SDL_DestroyTexture(e.texture);
    }
    e.texture = nullptr;
    e.image.reset();
}

const std::shared_ptr<const PixelImage>* TextCache::pictureOf(const SDL_Texture* texture) const {
    const auto it = byTexture_.find(texture);
    return it == byTexture_.end() ? nullptr : &it->second->image;
}

void TextCache::endFrame() {
    ++frame_;
    renders_ = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 10 stays through frame 130 and goes when the counter reaches
        // 131.
        if (it->second.lastFrame + 120 < frame_) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

const TextCache::Entry& TextCache::get(const TextLabel& label) {
    Entry& e = entries_[label.objectIndex()];
    e.lastFrame = frame_;
    const std::uint64_t sig = label.signature();
    if (e.generation == label.objectGeneration() && e.signature == sig) return e;
    // Stored before anything is drawn, so a label with no visible glyphs, or one whose rendering
    // fails, keeps a null texture and is not tried again until its signature changes.
    e.generation = label.objectGeneration();
    e.signature = sig;
    release(e);
    ++renders_;

    const ui::TextLayout& layout = label.layout();
    const float scale = label.pixelScale();
    // The bounds start inverted. If no glyph has any width they stay so, and the check after the
    // loop returns without a texture.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const ui::GlyphQuad& g : layout.glyphs) {
        if (g.code == U'\n' || g.max.x <= g.min.x) continue;
        lo = glm::min(lo, g.min);
        hi = glm::max(hi, g.max);
    }
    if (lo.x >= hi.x || lo.y >= hi.y) return e;
    // A text 50.3 units wide at scale 2 needs 100.6 pixels, which gives 101 + 2 = 103.
    const int w = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) * scale)) + 2);
    const int h = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) * scale)) + 1);
    if (w > 8192 || h > 8192) return e;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return e;
    SDL_FillRect(canvas, nullptr, 0);
    ui::Fonts& fonts = ui::Fonts::instance();
    std::string run;
    const auto& glyphs = layout.glyphs;
    // Neighbouring glyphs with the same line, pixel size and colour are rendered as one string.
    // Only the first glyph's position is used, so spacing inside the run comes from SDL_ttf.
    for (std::size_t i = 0; i < glyphs.size();) {
        const ui::GlyphQuad& first = glyphs[i];
        std::size_t j = i;
        run.clear();
        while (j < glyphs.size() && glyphs[j].line == first.line &&
               glyphs[j].pixelSize == first.pixelSize && glyphs[j].color == first.color &&
               glyphs[j].code != U'\n') {
            // Control characters (the carriage return of authored line breaks) and hyphenation
            // points inside a line draw nothing.
            if (glyphs[j].code >= 0x20 && glyphs[j].code != 0x00AD)
                ui::appendUtf8(glyphs[j].code, run);
            ++j;
        }
        // A line break matches no run and leaves j at i, so stepping by one keeps the loop moving.
        // A run holding only undrawn characters is skipped whole.
        if (j == i || run.empty()) {
            i = j == i ? i + 1 : j;
            continue;
        }
        TTF_Font* font = fonts.get(first.pixelSize);
        const SDL_Color col = toSdlColor({glm::vec3(first.color), 1});
        SDL_Surface* seg = font ? TTF_RenderUTF8_Blended(font, run.c_str(), col) : nullptr;
        if (seg) {
            if (first.color.a < 0.999f) {
                // Blended text is ARGB8888: scale each pixel's alpha.
                SDL_LockSurface(seg);
                auto* px = static_cast<Uint32*>(seg->pixels);
                const int pitch = seg->pitch / 4;
                for (int y = 0; y < seg->h; ++y) {
                    for (int x = 0; x < seg->w; ++x) {
                        Uint32& p = px[y * pitch + x];
                        const Uint32 a = static_cast<Uint32>((p >> 24) * first.color.a);
                        p = (p & 0x00ffffffu) | (a << 24);
                    }
                }
                SDL_UnlockSurface(seg);
            }
            // Copies colour and alpha as they are. Blending onto the transparent black canvas
            // would darken the soft glyph edges.
            SDL_SetSurfaceBlendMode(seg, SDL_BLENDMODE_NONE);
            SDL_Rect dst{static_cast<int>(std::lround((first.min.x - lo.x) * scale)),
                         static_cast<int>(std::lround((first.min.y - lo.y) * scale)), seg->w,
                         seg->h};
            SDL_BlitSurface(seg, nullptr, canvas, &dst);
            SDL_FreeSurface(seg);
        }
        i = j;
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.image = PixelImage::fromArgb(static_cast<const std::uint32_t*>(canvas->pixels), w, h,
                                       canvas->pitch / 4);
        // An unordered_map keeps its elements in place when it grows, so this pointer holds until
        // the entry is erased.
        byTexture_[e.texture] = &e;
    }
    e.origin = lo;
    // Derived from the padded pixel size, so the texture is not stretched when drawn at the same
    // scale.
    e.size = {w / scale, h / scale};
    SDL_FreeSurface(canvas);
    return e;
}

}  // namespace platform
