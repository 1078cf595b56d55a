/*
 * Draws coloured quads and sprites through SDL, picking a cheap path where the effects allow.
 * lookOf turns material and shader values into a Look; drawSprite tries a cached copy at the
 * wanted size or turn and otherwise falls back to drawQuad, which builds the effects from quads.
 * TextureCache keeps copies as ARGB pixels and makes a texture or an in-memory picture of them on
 * demand. Drawing goes either to SDL or to the direct drawer, and both hold work back, so one is
 * emptied before the other is used, and finish empties both.
 */
#include "platform/render/render_context.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/render/band_drawer.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sharp_sprites.h"
#include "platform/render/sprite.h"
#include "platform/ui/text_cache.h"

namespace platform {
namespace {

SDL_FPoint lerp(SDL_FPoint a, SDL_FPoint b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A point of the quad at (s, t): s from left to right, t from bottom to top.
SDL_FPoint at(const std::array<SDL_FPoint, 4>& c, float s, float t) {
    // Corners run bottom left, top left, top right, bottom right. The bottom edge (c[0] to c[3])
    // and the top edge (c[1] to c[2]) are cut at s, and the line between those two points at t.
    return lerp(lerp(c[0], c[3], s), lerp(c[1], c[2], s), t);
}

// The drawing surface's own format, so the software renderer blits without converting.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Sprite pixels (bytes R, G, B, A) as ARGB8888 values.
std::uint32_t toArgb(std::uint32_t rgbaBytes) {
    // Red sits in the lowest byte here and in the third byte of an ARGB value, so red and blue
    // change places: 0xff0000ff (opaque red) becomes 0xffff0000.
    const std::uint32_t r = rgbaBytes & 0xff, g = (rgbaBytes >> 8) & 0xff,
                        b = (rgbaBytes >> 16) & 0xff, a = rgbaBytes >> 24;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Gives a cell a fixed pseudo-random value from 0 to 1, so a dissolving picture loses the same
// cells from frame to frame. The seed counts in whole thousandths: 1.2341 and 1.2344 give the same
// pattern.
float cellHash(int i, int j, float seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i * 73856093) ^
                      static_cast<std::uint32_t>(j * 19349663) ^
                      static_cast<std::uint32_t>(seed * 1000.0f) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

}  // namespace

// Clamps before scaling, so a channel brightened past 1 stops at 255 instead of wrapping round in
// the byte; 0.5 becomes 128.
SDL_Color toSdlColor(glm::vec4 c) {
    auto b = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Folds the colour effects into one tint and leaves those that need extra drawing as separate
// numbers for drawQuad. Property values are clamped here, so the drawing code can rely on shares
// between 0 and 1.
Look lookOf(const Renderer& r, glm::vec4 base) {
    Look look;
    if (r.properties().empty() && (!r.sharedMaterial || r.sharedMaterial->values.empty())) {
        // No shader values: only the colours (the common case, worth skipping the lookups).
        look.color = r.sharedMaterial ? base * r.sharedMaterial->color : base;
        return look;
    }
    // The order matters: tint and damage come first, so the grey of a disabled object is taken
    // from the damaged colour, and brightness scales whatever came out.
    glm::vec4 c = base;
    if (r.sharedMaterial) c *= r.sharedMaterial->color;
    if (r.hasEffect("_COLOR")) c *= r.effectVector("_COLOR", glm::vec4(1));
    if (r.hasEffect("_Health")) {
        // Damage darkens towards a burnt red.
        const float h = std::clamp(r.effectFloat("_Health", 1), 0.0f, 1.0f);
        const glm::vec3 burnt{0.45f, 0.12f, 0.08f};
        // Full health leaves the colour alone and zero health multiplies it by the burnt tint. At
        // 0.5 the red factor is 0.45 + 0.55 * 0.5 = 0.725 and the green one 0.12 + 0.88 * 0.5 =
        // 0.56.
        const glm::vec3 rgb = glm::vec3(c) * (burnt + (glm::vec3(1) - burnt) * h);
        c = {rgb, c.a};
    }
    if (r.effectFloat("_Disabled", 0) > 0.5f) {
        const glm::vec4 dc = r.effectVector("_DisabledColor", {0.5f, 0.5f, 0.5f, 1});
        // Weighted by how bright the eye sees each channel; the weights add up to 1, so white
        // stays at full brightness before the disabled colour tints it.
        const float grey = (c.r * 0.3f + c.g * 0.59f + c.b * 0.11f);
        c = {glm::vec3(dc) * grey, c.a * dc.a};
    }
    if (r.hasEffect("_Brightness")) {
        const float b = std::max(0.0f, r.effectFloat("_Brightness", 1));
        c = {glm::vec3(c) * b, c.a};
    }
    look.color = c;
    // Set only when the effect is present, because drawQuad takes any energy from 0 up as a charge
    // to show: an empty charge of 0 still draws the dimmed picture.
    if (r.hasEffect("_Energy")) look.energy = std::clamp(r.effectFloat("_Energy", 1), 0.0f, 1.0f);
    look.dissolve = std::clamp(r.effectFloat("_Dissolve", 0), 0.0f, 1.0f);
    look.highlight = std::clamp(r.effectFloat("_Highlight", 0), 0.0f, 1.0f);
    look.flash = std::clamp(r.effectFloat("_Damages", 0), 0.0f, 1.0f);
    look.noise = std::clamp(r.effectFloat("_Noise", 0), 0.0f, 1.0f);
    look.seed = r.effectFloat("_Seed", 0);
    return look;
}

// SDL frees a renderer's textures along with the renderer, so the cache has to be destroyed while
// its renderer still exists.
TextureCache::~TextureCache() {
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
    for (auto& [key, s] : scaled_) {
        if (s.texture) SDL_DestroyTexture(s.texture);
    }
    if (noise_) SDL_DestroyTexture(noise_);
}

// Uploads the full-size picture once per sprite id and returns that texture from then on, so
// pixels changed later under the same id are not picked up. A failed creation is stored as null
// too and is not tried again while the entry stays.
SDL_Texture* TextureCache::get(const Sprite& sprite) {
    forgetDroppedCopies();
    auto it = textures_.find(sprite.id);
    if (it != textures_.end()) return it->second;
    SDL_Texture* t = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                       sprite.width, sprite.height);
    if (t) {
        std::vector<std::uint32_t> argb(sprite.pixels.size());
        for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = toArgb(sprite.pixels[i]);
        SDL_UpdateTexture(t, nullptr, argb.data(), sprite.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    textures_.emplace(sprite.id, t);
    return t;
}

namespace {

// Longest side of a cached copy, in pixels. The cache keys give width and height nine bits each,
// so this must stay below 512.
constexpr int kMaxSide = 256;
// Scaled and turned copies share this limit; past it, keep throws out the one unused for longest.
constexpr std::size_t kMaxEntries = 1024;
// One step is 360 / 128 = 2.8125 degrees, so a turned copy is at most about 1.4 degrees off.
// drawSprite computes its step with the same 128 written out, so the two must change together.
constexpr int kRotationSteps = 128;

// Premultiplied bilinear sample of the sprite at a point in its pixels.
glm::vec4 sample(const Sprite& s, float x, float y) {
    // Pixel centres lie at halves: after the shift, x = 0.5 falls exactly on pixel 0, with no
    // share from its neighbour.
    x -= 0.5f;
    y -= 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    glm::vec4 sum(0);
    for (int k = 0; k < 4; ++k) {
        const int px = x0 + (k & 1), py = y0 + (k >> 1);
        const float w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const glm::vec4 c =
            s.pixel(std::clamp(px, 0, s.width - 1), std::clamp(py, 0, s.height - 1));
        // Neighbours outside the sprite add nothing, though their weight still counts, so the
        // border fades out: at x = 0 half the weight falls outside and an opaque edge comes out
        // half transparent. The clamp above only keeps the pixel read in range.
        const bool outside = px < 0 || py < 0 || px >= s.width || py >= s.height;
        if (!outside) sum += glm::vec4(glm::vec3(c) * c.a, c.a) * w;
    }
    return sum;
}

// Divides the alpha back out, since the textures hold straight alpha. Opaque red averaged with a
// clear pixel is (0.5, 0, 0, 0.5) and packs to 0x80ff0000: still full red, at half alpha. With
// zero alpha there is nothing to divide by and the colour becomes black.
std::uint32_t packPremultiplied(glm::vec4 sum) {
    const glm::vec3 rgb = sum.a > 0 ? glm::vec3(sum) / sum.a : glm::vec3(0);
    const SDL_Color c = toSdlColor({rgb, sum.a});
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

}  // namespace

// Destroys the full-size textures of sprites that SharpSprites has let go. Scaled and turned
// copies of them stay in scaled_ until keep evicts them.
void TextureCache::forgetDroppedCopies() {
    SharpSprites& sharp = SharpSprites::instance();
    if (!sharp.hasDropped()) return;
    for (const std::uint64_t id : sharp.takeDropped()) {
        auto it = textures_.find(id);
        if (it == textures_.end()) continue;
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }
}

// Looks up a copy and marks it as the latest used. The counter also moves on a miss, so the entry
// that keep then adds under the same count is newer than all those found before.
TextureCache::Scaled* TextureCache::find(std::uint64_t key) {
    ++uses_;
    auto it = scaled_.find(key);
    if (it == scaled_.end()) return nullptr;
    it->second.lastUse = uses_;
    return &it->second;
}

// Stores a freshly made copy after find has missed its key. Use the returned pointer at once: a
// later call may evict the entry. An image already handed out is shared and outlives the eviction,
// while the texture is destroyed with it.
TextureCache::Scaled* TextureCache::keep(std::uint64_t key, std::vector<std::uint32_t> argb, int w,
                                         int h) {
    if (scaled_.size() >= kMaxEntries) {
        // Forget the least recently used copy.
        auto oldest = scaled_.begin();
        for (auto i = scaled_.begin(); i != scaled_.end(); ++i) {
            if (i->second.lastUse < oldest->second.lastUse) oldest = i;
        }
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        scaled_.erase(oldest);
    }
    Scaled entry;
    entry.argb = std::move(argb);
    entry.width = w;
    entry.height = h;
    entry.lastUse = uses_;
    return &scaled_.emplace(key, std::move(entry)).first->second;
}

// Makes the texture on first use, so copies drawn only through the direct drawer never cost one. A
// null entry (size out of range) passes through as null; after a failed creation the pixels stay
// and the next call tries again.
SDL_Texture* TextureCache::textureOf(Scaled* entry) {
    if (!entry) return nullptr;
    if (!entry->texture) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                           entry->width, entry->height);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, entry->argb.data(), entry->width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        entry->texture = t;
    }
    return entry->texture;
}

// The counterpart of textureOf for the direct drawer: built once from the same pixels, then shared
// with whoever is drawing it.
std::shared_ptr<const PixelImage> TextureCache::imageOf(Scaled* entry) {
    if (!entry) return nullptr;
    if (!entry->image) {
        entry->image =
            PixelImage::fromArgb(entry->argb.data(), entry->width, entry->height, entry->width);
    }
    return entry->image;
}

// Returns the copy at w by h pixels, made on first use, or null for an empty or too large size,
// which sends the caller to another way of drawing.
TextureCache::Scaled* TextureCache::scaledEntry(const Sprite& sprite, int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    // Height takes bits 0 to 8, width bits 9 to 17 and the sprite id starts at bit 28. The bits
    // from 18 up to the id stay zero here, which keeps these keys apart from the turned copies of
    // the same sprite.
    const std::uint64_t key =
        (sprite.id << 28) ^ (static_cast<std::uint64_t>(w) << 9) ^ static_cast<std::uint64_t>(h);
    if (Scaled* e = find(key)) return e;
    // Box-filtered, premultiplied while averaging so edges do not darken.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        // The source range is rounded outwards, so each target row averages every source row it
        // touches. From 10 rows to 4, row 0 takes rows 0 to 2 and row 1 takes rows 2 to 4: they
        // share row 2.
        const int sy0 = y * sprite.height / h,
                  sy1 = std::max(sy0 + 1, ((y + 1) * sprite.height + h - 1) / h);
        for (int x = 0; x < w; ++x) {
            const int sx0 = x * sprite.width / w,
                      sx1 = std::max(sx0 + 1, ((x + 1) * sprite.width + w - 1) / w);
            glm::vec4 sum(0);
            for (int py = sy0; py < sy1; ++py) {
                for (int px = sx0; px < sx1; ++px) {
                    const glm::vec4 c = sprite.pixel(px, py);
                    sum += glm::vec4(glm::vec3(c) * c.a, c.a);
                }
            }
            pixels[static_cast<std::size_t>(y * w + x)] =
                packPremultiplied(sum / static_cast<float>((sy1 - sy0) * (sx1 - sx0)));
        }
    }
    return keep(key, std::move(pixels), w, h);
}

SDL_Texture* TextureCache::scaled(const Sprite& sprite, int w, int h) {
    return textureOf(scaledEntry(sprite, w, h));
}

std::shared_ptr<const PixelImage> TextureCache::scaledImage(const Sprite& sprite, int w, int h) {
    return imageOf(scaledEntry(sprite, w, h));
}

// Like scaledEntry, but turned by step clockwise steps. bw and bh receive the size of the box
// round the turned picture, from the cached entry as well; they are left untouched when the result
// is null.
TextureCache::Scaled* TextureCache::rotatedEntry(const Sprite& sprite, int w, int h, int step,
                                                 int& bw, int& bh) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    // Brings any step into 0 to 127, negative ones too: -3 becomes 125, the same turn.
    step = ((step % kRotationSteps) + kRotationSteps) % kRotationSteps;
    // The step is stored plus one, so that step 0 still differs from an unturned copy, whose box
    // is a different size.
    const std::uint64_t key = (sprite.id << 28) ^ (static_cast<std::uint64_t>(step + 1) << 18) ^
                              (static_cast<std::uint64_t>(w) << 9) ^ static_cast<std::uint64_t>(h);
    if (Scaled* e = find(key)) {
        bw = e->width;
        bh = e->height;
        return e;
    }
    const float angle = 6.2831853f * static_cast<float>(step) / kRotationSteps;
    const float ca = std::cos(angle), sa = std::sin(angle);
    // The bounding box of the turned rectangle plus one pixel of room for the soft border: 10 by 4
    // at step 0 gives 11 by 5.
    bw = static_cast<int>(std::ceil(std::abs(w * ca) + std::abs(h * sa))) + 1;
    bh = static_cast<int>(std::ceil(std::abs(w * sa) + std::abs(h * ca))) + 1;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bw * bh));
    const float sx = static_cast<float>(sprite.width) / w,
                sy = static_cast<float>(sprite.height) / h;
    for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
            // Rows grow downwards: a clockwise turn on screen.
            const float dx = x + 0.5f - bw * 0.5f, dy = y + 0.5f - bh * 0.5f;
            // Works backwards: each target pixel is turned back round the centre to find its place
            // in the unturned w by h picture, so no target pixel is missed. sx and sy then take
            // that place to the sprite's own pixels.
            const float lx = ca * dx + sa * dy + w * 0.5f;
            const float ly = -sa * dx + ca * dy + h * 0.5f;
            pixels[static_cast<std::size_t>(y * bw + x)] =
                (lx < -1 || ly < -1 || lx > w + 1 || ly > h + 1)
                    ? 0
                    : packPremultiplied(sample(sprite, lx * sx, ly * sy));
        }
    }
    return keep(key, std::move(pixels), bw, bh);
}

SDL_Texture* TextureCache::rotated(const Sprite& sprite, int w, int h, int step, int& bw, int& bh) {
    return textureOf(rotatedEntry(sprite, w, h, step, bw, bh));
}

std::shared_ptr<const PixelImage> TextureCache::rotatedImage(const Sprite& sprite, int w, int h,
                                                             int step, int& bw, int& bh) {
    return imageOf(rotatedEntry(sprite, w, h, step, bw, bh));
}

// A 64 by 64 opaque grey noise picture, made on first use. The generator starts from a fixed
// state, so it looks the same in every run.
SDL_Texture* TextureCache::noise() {
    if (noise_) return noise_;
    constexpr int kSize = 64;
    std::vector<std::uint32_t> pixels(kSize * kSize);
    std::uint32_t state = 0x9e3779b9u;
    for (auto& p : pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::uint32_t v = state & 0xff;
        p = v | (v << 8) | (v << 16) | (0xffu << 24);
    }
    noise_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSize,
                               kSize);
    if (noise_) {
        SDL_UpdateTexture(noise_, nullptr, pixels.data(), kSize * 4);
        SDL_SetTextureBlendMode(noise_, SDL_BLENDMODE_BLEND);
    }
    return noise_;
}

// uv holds left, top, right, bottom. The bottom corners c[0] and c[3] take uv.w because v grows
// downwards. Indices count from the vertices already waiting, so several quads can go out in one
// flush.
void RenderContext::pushQuad(const std::array<SDL_FPoint, 4>& c, glm::vec4 uv, SDL_Color color) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({c[0], color, {uv.x, uv.w}});
    vertices.push_back({c[1], color, {uv.x, uv.y}});
    vertices.push_back({c[2], color, {uv.z, uv.y}});
    vertices.push_back({c[3], color, {uv.z, uv.w}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
}

// Tests only the box round the corners, so a turned quad just off a screen corner may still pass;
// it costs a draw but is never wrongly dropped.
bool RenderContext::onScreen(const std::array<SDL_FPoint, 4>& c) const {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const SDL_FPoint& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return x1 >= 0 && y1 >= 0 && x0 <= static_cast<float>(width) &&
           y0 <= static_cast<float>(height);
}

// Returns null when clipping is off. Otherwise the result points into storage, which must live as
// long as the pointer is used.
const SDL_Rect* RenderContext::clipRect(SDL_Rect& storage) const {
    if (SDL_RenderIsClipEnabled(sdl) != SDL_TRUE) return nullptr;
    SDL_RenderGetClipRect(sdl, &storage);
    return &storage;
}

// Call before handing anything to SDL: the direct drawer's waiting work lands first, so the later
// drawing ends up on top.
void RenderContext::beforeSdlDraw() {
    if (direct) direct->run();
    sdlQueued_ = true;
}

// The reverse of beforeSdlDraw. The flag saves a flush when several direct draws follow one
// another.
void RenderContext::beforeDirectDraw() {
    // SDL queues its drawing: what it holds must land first.
    if (sdlQueued_) SDL_RenderFlush(sdl);
    sdlQueued_ = false;
}

// Lands whatever is still waiting. Since each path empties the other before adding its own work,
// the order of these two steps does not matter for drawing done through this class.
void RenderContext::finish() {
    if (direct) direct->run();
    if (sdlQueued_) SDL_RenderFlush(sdl);
    sdlQueued_ = false;
}

// Draws a ready-made copy at its own size, through the direct drawer when there is one and an
// image is given, otherwise through SDL. With neither image nor texture usable it draws nothing.
void RenderContext::copyImage(SDL_Texture* texture, const std::shared_ptr<const PixelImage>& image,
                              int x, int y, SDL_Color color) {
    if (direct && image) {
        beforeDirectDraw();
        SDL_Rect storage;
        direct->copy(image, x, y, color, clipRect(storage));
        ++drawCalls;
        return;
    }
    if (!texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    beforeSdlDraw();
    const SDL_Rect dst{x, y, w, h};
    // Set before each copy, so a tint left on the texture by the last draw has no effect.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(sdl, texture, nullptr, &dst);
    ++drawCalls;
}

// Draws all waiting quads in one call and empties the lists, so quads that need another texture or
// blend mode must be pushed after it.
void RenderContext::flush(SDL_Texture* texture) {
    if (!indices.empty()) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(sdl, &mode);
        // The direct drawer takes only untextured triangles that blend or overwrite; textures and
        // additive glow go through SDL. Without a texture, the renderer's draw blend mode decides
        // how the colours mix.
        if (direct && !texture && (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE)) {
            beforeDirectDraw();
            SDL_Rect storage;
            direct->triangles(vertices.data(), indices.data(), static_cast<int>(indices.size()),
                              mode == SDL_BLENDMODE_BLEND, clipRect(storage));
        } else {
            beforeSdlDraw();
            SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        }
        ++drawCalls;
    }
    vertices.clear();
    indices.clear();
}

void RenderContext::drawSprite(const Sprite& drawn, const std::array<SDL_FPoint, 4>& c,
                               glm::vec4 uv, const Look& look) {
    if (!onScreen(c)) return;
    // Shown larger than drawn, a shape sprite comes from a copy drawn again at that scale.
    const Sprite& sprite =
        SharpSprites::instance().forSize(drawn, std::hypot(c[3].x - c[0].x, c[3].y - c[0].y),
                                         std::hypot(c[1].x - c[0].x, c[1].y - c[0].y));
    // Plain means tint only and the whole picture: a cached copy can show nothing else, so other
    // effects or a part of the sheet go to drawQuad.
    const bool plain = look.dissolve <= 0 && look.energy < 0 && look.highlight <= 0 &&
                       look.flash <= 0 && look.noise <= 0 && uv == glm::vec4(0, 0, 1, 1);
    const bool upright = std::abs(c[0].x - c[1].x) < 0.01f && std::abs(c[1].y - c[2].y) < 0.01f &&
                         c[0].x < c[3].x && c[1].y < c[0].y;
    if (plain && upright && look.color.a > 0.003f) {
        const int x0 = static_cast<int>(std::lround(c[1].x)),
                  y0 = static_cast<int>(std::lround(c[1].y));
        // Both edges are rounded and then subtracted, so sprites sharing an edge meet without a
        // gap: from 10.4 to 20.6 gives x0 = 10 and w = 21 - 10 = 11, and a neighbour starting at
        // 20.6 begins at 21.
        const int w = static_cast<int>(std::lround(c[3].x)) - x0,
                  h = static_cast<int>(std::lround(c[3].y)) - y0;
        if (direct) {
            if (auto image = textures->scaledImage(sprite, w, h)) {
                copyImage(nullptr, image, x0, y0, toSdlColor(look.color));
                return;
            }
        } else if (SDL_Texture* t = textures->scaled(sprite, w, h)) {
            copyImage(t, nullptr, x0, y0, toSdlColor(look.color));
            return;
        }
    }
    if (plain && look.color.a > 0.003f) {
        // Turned (not mirrored): a copy turned to the nearest of 128 steps.
        const float ex = c[3].x - c[0].x, ey = c[3].y - c[0].y;  // the sprite's x axis
        const float fx = c[1].x - c[0].x, fy = c[1].y - c[0].y;  // its y axis (up)
        // With y growing downwards, an unmirrored sprite gives a negative cross product: ex = w
        // and fy = -h give -w * h. A mirrored one is positive and goes to drawQuad, as the turned
        // copies are never flipped.
        if (ex * fy - ey * fx < 0) {
            const int w = static_cast<int>(std::lround(std::sqrt(ex * ex + ey * ey)));
            const int h = static_cast<int>(std::lround(std::sqrt(fx * fx + fy * fy)));
            const float angle = std::atan2(ey, ex);
            // A quarter turn clockwise gives 0.25 * 128 = 32. Anticlockwise turns come out
            // negative and are wrapped by rotatedEntry.
            const int step = static_cast<int>(std::lround(angle / 6.2831853f * 128));
            int bw = 0, bh = 0;
            std::shared_ptr<const PixelImage> image;
            SDL_Texture* t = nullptr;
            if (direct) {
                image = textures->rotatedImage(sprite, w, h, step, bw, bh);
            } else {
                t = textures->rotated(sprite, w, h, step, bw, bh);
            }
            if (t || image) {
                // The copy's box is larger than the sprite but has the same centre, so it is
                // placed by the middle of the quad, not by a corner.
                const float cx = (c[0].x + c[2].x) * 0.5f, cy = (c[0].y + c[2].y) * 0.5f;
                copyImage(t, image, static_cast<int>(std::lround(cx - bw * 0.5f)),
                          static_cast<int>(std::lround(cy - bh * 0.5f)), toSdlColor(look.color));
                return;
            }
        }
    }
    // Reached for effects, partial or mirrored pictures, and sizes the cache refuses: the
    // full-size texture is stretched over the quad.
    drawQuad(textures->get(sprite), c, uv, look);
}

// Draws the base picture in one of four ways, of which dissolve wins over energy, then lays glow
// and noise over it as further passes.
void RenderContext::drawQuad(SDL_Texture* texture, const std::array<SDL_FPoint, 4>& c, glm::vec4 uv,
                             const Look& look) {
    if (look.color.a <= 0.003f || !onScreen(c)) return;
    const SDL_Color color = toSdlColor(look.color);
    if (look.dissolve > 0) {
        // The picture falls apart in cells; cells about to go glow orange.
        constexpr int kCells = 8;
        const SDL_Color edge = toSdlColor({1.0f, 0.55f, 0.1f, look.color.a});
        for (int j = 0; j < kCells; ++j) {
            for (int i = 0; i < kCells; ++i) {
                const float h = cellHash(i, j, look.seed);
                // With dissolve at 0.5, a cell of 0.45 is gone, one of 0.55 glows and one of 0.7
                // keeps its normal colour. As dissolve rises, each cell glows before it vanishes.
                if (h < look.dissolve) continue;
                const float s0 = float(i) / kCells, s1 = float(i + 1) / kCells;
                const float t0 = float(j) / kCells, t1 = float(j + 1) / kCells;
                const std::array<SDL_FPoint, 4> cell{at(c, s0, t0), at(c, s0, t1), at(c, s1, t1),
                                                     at(c, s1, t0)};
                // t runs upwards and v downwards, so the cell's top edge t1 gives the smaller v:
                // for the whole picture, the lowest row of cells covers v from 0.875 to 1.
                const glm::vec4 cuv{uv.x + (uv.z - uv.x) * s0, uv.w + (uv.y - uv.w) * t1,
                                    uv.x + (uv.z - uv.x) * s1, uv.w + (uv.y - uv.w) * t0};
                pushQuad(cell, cuv, h < look.dissolve + 0.12f ? edge : color);
            }
        }
        flush(texture);
    } else if (look.energy >= 0) {
        // Unlit, then the charged share lit from the bottom up.
        const glm::vec4 dim{glm::vec3(look.color) * 0.35f, look.color.a};
        pushQuad(c, uv, toSdlColor(dim));
        if (look.energy > 0) {
            const float e = look.energy;
            // At e = 0.25 this is the bottom quarter of the quad with v from 0.75 to 1. Cutting
            // the texture at the same share keeps the lit part exactly over the dim one, and being
            // pushed second puts it on top.
            const std::array<SDL_FPoint, 4> lit{c[0], at(c, 0, e), at(c, 1, e), c[3]};
            pushQuad(lit, {uv.x, uv.w + (uv.y - uv.w) * e, uv.z, uv.w}, color);
        }
        flush(texture);
    } else if (texture && vertices.empty() && std::abs(c[0].x - c[1].x) < 0.01f &&
               std::abs(c[1].y - c[2].y) < 0.01f && c[0].x < c[3].x && c[1].y < c[0].y &&
               uv.x < uv.z && uv.y < uv.w) {
        // Upright, unflipped: a plain copy is the cheapest path.
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const SDL_Rect src{static_cast<int>(uv.x * tw), static_cast<int>(uv.y * th),
                           std::max(1, static_cast<int>((uv.z - uv.x) * tw)),
                           std::max(1, static_cast<int>((uv.w - uv.y) * th))};
        const SDL_FRect dst{c[1].x, c[1].y, c[3].x - c[1].x, c[3].y - c[1].y};
        // A picture kept in memory beside its texture (rendered text) copies one to one when
        // it lands at its own size, the way SDL would place it.
        const auto* image = direct && texts ? texts->pictureOf(texture) : nullptr;
        if (image && *image && src.x == 0 && src.y == 0 && src.w == tw && src.h == th &&
            static_cast<int>(dst.w) == tw && static_cast<int>(dst.h) == th) {
            copyImage(nullptr, *image, static_cast<int>(dst.x), static_cast<int>(dst.y), color);
        } else {
            beforeSdlDraw();
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            SDL_RenderCopyF(sdl, texture, &src, &dst);
            // Back to white, so the next user of this shared texture does not inherit the tint.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            ++drawCalls;
        }
    } else {
        pushQuad(c, uv, color);
        flush(texture);
    }
    if (look.highlight > 0 || look.flash > 0) {
        // Highlight and flash add up but stop at 1; the stronger one picks the tint, white for a
        // flash and pale yellow for a highlight.
        const float glow = std::min(1.0f, look.highlight + look.flash);
        const glm::vec3 tint =
            look.flash > look.highlight ? glm::vec3(1) : glm::vec3(1, 0.95f, 0.6f);
        const SDL_BlendMode old = SDL_BLENDMODE_BLEND;
        // Both modes are switched because textured quads blend by the texture's mode and
        // untextured ones by the renderer's.
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_ADD);
        pushQuad(c, uv, toSdlColor({tint * glow, look.color.a}));
        flush(texture);
        if (texture) SDL_SetTextureBlendMode(texture, old);
        SDL_SetRenderDrawBlendMode(sdl, old);
    }
    if (look.noise > 0 && textures) {
        const float shift =
            std::fmod(look.seed * 0.618f + static_cast<float>(realTime) * 7.3f, 1.0f);
        // The window covers 0.6 of the noise and moves by at most 0.4, so it stays inside the
        // texture: a shift of 0.5 shows u from 0.2 to 0.8 and v from 0.15 to 0.75. The seed makes
        // objects flicker out of step.
        pushQuad(c, {shift * 0.4f, shift * 0.3f, shift * 0.4f + 0.6f, shift * 0.3f + 0.6f},
                 toSdlColor({1, 1, 1, look.noise * look.color.a}));
        flush(textures->noise());
    }
}

}  // namespace platform
