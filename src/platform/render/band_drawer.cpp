/*
 * Records fills, image copies and triangles as commands in a ring and draws them into a 32-bit SDL
 * surface, split into horizontal bands shared by the calling thread and its workers. Each band
 * replays the commands in recorded order, so overlaps come out as if drawn one by one, and no two
 * bands share a row. Recording takes a slot with append and counts it with recorded, without a
 * lock, so it belongs to one thread at a time. The surface is complete only after run, which
 * finishes every band, releases the images and empties the ring.
 */
#include "platform/render/band_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// The blends below are the ones SDL's software renderer uses for these surfaces, to the
// bit, so that pictures drawn here and through SDL match.

// A picture with its own alpha, not modulated (SDL's MMX pixel-alpha blit).
inline std::uint32_t blendPixelAlpha(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    // The shift by 8 divides by 256, not 255, so full and zero alpha are handled apart: 255 * 255
    // >> 8 is 254, which would darken an opaque pixel.
    if (a == 255) return s;
    if (a == 0) return d;
    const std::uint32_t ia = 255 - a;
    // Red and blue are multiplied together in one word. A product is at most 255 * 255 and fits
    // the 16 bits each has, and the two weighted parts add up to less than 256, so nothing carries
    // into a neighbour.
    const std::uint32_t rb = ((((s & 0x00ff00ffu) * a) >> 8) & 0x00ff00ffu) +
                             ((((d & 0x00ff00ffu) * ia) >> 8) & 0x00ff00ffu);
    const std::uint32_t g = ((((s >> 8) & 0xffu) * a) >> 8) + ((((d >> 8) & 0xffu) * ia) >> 8);
    const std::uint32_t al = ((a * 255) >> 8) + (((d >> 24) * ia) >> 8);
    return (al << 24) | rb | (g << 8);
}

// A picture modulated by a colour (SDL's generic modulate-and-blend blit).
inline std::uint32_t blendModulated(std::uint32_t s, std::uint32_t d, SDL_Color m) {
    // Modulates first, then premultiplies, then adds what shows through of the target. Opaque red
    // 255 with a modulating alpha of 128 over red 100 gives 128 + 127 * 100 / 255 = 128 + 49 =
    // 177.
    std::uint32_t sa = (s >> 24) * m.a / 255;
    if (sa == 0) return d;
    std::uint32_t sr = ((s >> 16) & 0xffu) * m.r / 255;
    std::uint32_t sg = ((s >> 8) & 0xffu) * m.g / 255;
    std::uint32_t sb = (s & 0xffu) * m.b / 255;
    if (sa < 255) {
        sr = sr * sa / 255;
        sg = sg * sa / 255;
        sb = sb * sa / 255;
    }
    const std::uint32_t ia = 255 - sa;
    const std::uint32_t dr = sr + ia * ((d >> 16) & 0xffu) / 255;
    const std::uint32_t dg = sg + ia * ((d >> 8) & 0xffu) / 255;
    const std::uint32_t db = sb + ia * (d & 0xffu) / 255;
    const std::uint32_t da = sa + ia * (d >> 24) / 255;
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

#if defined(__SSE2__)
// The same blends four pixels at a time, in 16-bit lanes like SDL's own MMX code.

inline __m128i div255(__m128i x) {  // exact for x up to 65534
    // SSE2 has no integer division, so this uses (x + 1 + (x >> 8)) >> 8: 509 gives 511 >> 8 = 1
    // and 510 gives 512 >> 8 = 2. At 65535 the first addition would wrap to 0.
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its lanes.
inline __m128i alphaLanes(__m128i px16) {
    // Widened ARGB pixels lie as blue, green, red, alpha from the low lane up, so lane 3 of each
    // half is the alpha.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

// Blends two widened pixels. The alpha lane is weighted by 255 instead of by itself, as in the
// scalar version. Since a is at most 255, the xor gives 255 - a: 200 becomes 55.
inline __m128i blendPixelAlphaHalf(__m128i s, __m128i d) {
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i a = alphaLanes(s);
    const __m128i sf = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane);
    const __m128i df = _mm_xor_si128(a, _mm_set1_epi16(255));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, sf), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, df), 8));
}

inline void blendPixelAlpha4(const std::uint32_t* src, std::uint32_t* dst) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i sa = _mm_and_si128(s, amask);
    const __m128i opaque = _mm_cmpeq_epi32(sa, amask);
    const __m128i clear = _mm_cmpeq_epi32(sa, _mm_setzero_si128());
    // One mask bit per byte, so 0xffff means that all four pixels matched. Four clear pixels leave
    // the target untouched, and four opaque ones are stored without reading it.
    const int o = _mm_movemask_epi8(opaque), z = _mm_movemask_epi8(clear);
    if (z == 0xffff) return;
    if (o == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = blendPixelAlphaHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = blendPixelAlphaHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i out = _mm_packus_epi16(lo, hi);
    // Opaque pixels are copied and clear ones left, as SDL does.
    out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}

// Each product is at most 65025, within the range where div255 is exact, so the lanes agree with
// the scalar divisions. The alpha lane is multiplied by 255 and divided again, which leaves it as
// it was.
inline __m128i blendModulatedHalf(__m128i s, __m128i d, __m128i mod) {
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i t = div255(_mm_mullo_epi16(s, mod));  // modulated colour and alpha
    const __m128i a = alphaLanes(t);
    const __m128i pf = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane);
    const __m128i p = div255(_mm_mullo_epi16(t, pf));  // premultiplied
    const __m128i df = _mm_xor_si128(a, _mm_set1_epi16(255));
    return _mm_add_epi16(p, div255(_mm_mullo_epi16(d, df)));
}

// Single clear pixels need no mask here, unlike in blendPixelAlpha4: their own share is 0 and d *
// 255 / 255 gives d back.
inline void blendModulated4(const std::uint32_t* src, std::uint32_t* dst, __m128i mod) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, amask), _mm_setzero_si128())) ==
        0xffff) {
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo =
        blendModulatedHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod);
    const __m128i hi =
        blendModulatedHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}
#endif

inline std::uint32_t argbOf(SDL_Color c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

// The pitch counts bytes, so the step is taken on a byte pointer before the cast.
inline std::uint32_t* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Pixel corners as SDL's software renderer takes them: truncated to whole pixels, doubled so
// that pixel centres fall on odd coordinates.
inline int snap(float v) {
    // The clamp comes before the cast, which is undefined for floats outside the range of int. 3.7
    // becomes 6, while the centre of pixel 3 is at 7.
    return 2 * static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f));
}

// Twice the signed area of the triangle a, b, p. With y pointing down, a positive result means
// clockwise on screen.
inline long long cross(const int ax, const int ay, const int bx, const int by, long long px,
                       long long py) {
    return static_cast<long long>(bx - ax) * (py - ay) -
           static_cast<long long>(by - ay) * (px - ax);
}

// SDL's fill rule: pixels on an edge belong to the triangle only on its top and left edges.
inline bool topLeft(int ax, int ay, int bx, int by, bool clockwise) {
    // Going clockwise with y down, a top edge runs to the right and a left edge runs upwards; the
    // other winding reverses both.
    if (clockwise) return (ay == by && ax < bx) || by < ay;
    return (ay == by && bx < ax) || ay < by;
}

}  // namespace

// Copies the pixels, so the caller's buffer need not outlive the call. pitch counts pixels here,
// not bytes, and a negative size gives an empty image.
std::shared_ptr<PixelImage> PixelImage::fromArgb(const std::uint32_t* argb, int width, int height,
                                                 int pitch) {
    auto image = std::make_shared<PixelImage>();
    // The row limits are stored in 16 bits, so wider images are cut off at 65535 columns.
    image->width = std::clamp(width, 0, 65535);
    image->height = std::max(0, height);
    const auto w = static_cast<std::size_t>(image->width);
    image->pixels.resize(w * static_cast<std::size_t>(image->height));
    image->rowBegin.assign(static_cast<std::size_t>(image->height), 0);
    image->rowEnd.assign(static_cast<std::size_t>(image->height), 0);
    for (int y = 0; y < image->height; ++y) {
        const std::uint32_t* from = argb + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint32_t* to = image->pixels.data() + static_cast<std::size_t>(y) * w;
        std::copy(from, from + w, to);
        // Trims clear pixels from both ends of the row: alphas 0, 0, 9, 9, 0 give 2 and 4. In an
        // entirely clear row both limits end at w, and drawCopy skips it.
        std::size_t begin = 0, end = w;
        while (begin < end && (to[begin] >> 24) == 0) ++begin;
        while (end > begin && (to[end - 1] >> 24) == 0) --end;
        image->rowBegin[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(begin);
        image->rowEnd[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(end);
    }
    return image;
}

int BandDrawer::defaultThreads() {
    // The game waits for its drawing, so every core may help; past four the bands get thin
    // and waking the threads costs what they save.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
    return std::clamp(cores, 1, 4);
}

// Pixels are written straight to memory, from several threads, so surfaces that need locking are
// refused. Both formats keep red, green and blue in the same bits.
bool BandDrawer::canDrawInto(const SDL_Surface* s) {
    return s && s->pixels && !SDL_MUSTLOCK(s) && s->format &&
           (s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
            s->format->format == SDL_PIXELFORMAT_RGB888);
}

BandDrawer::BandDrawer(int threads, long long pixelsWorthThreads)
    : threads_(std::max(1, threads)), pixelsWorthThreads_(pixelsWorthThreads) {
    // Twice as many bands as threads: whoever is free takes the next, the drawing thread too,
    // so a worker the system keeps waiting holds up little.
    bandCount_ = threads_ == 1 ? 1 : threads_ * 2;
    // The bands must exist before the workers start, since work looks at them at once. Four
    // threads mean 3 workers plus the caller, and 8 bands.
    bands_ = std::make_unique<Band[]>(static_cast<std::size_t>(bandCount_));
    if (threads_ > 1) {
        workers_.reserve(static_cast<std::size_t>(threads_ - 1));
        for (int i = 1; i < threads_; ++i) workers_.emplace_back([this, i] { work(i); });
    }
}

BandDrawer::~BandDrawer() {
    // Commands still waiting are drawn first, so the target surface must live at least until here.
    run();
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so that a worker between testing quit_ and going to sleep cannot
        // miss it.
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void BandDrawer::setTarget(SDL_Surface* surface) {
    // Pending commands were clipped to the old surface, and drawBand reads target_ without a lock,
    // so all bands must be done before it changes.
    run();
    target_ = canDrawInto(surface) ? surface : nullptr;
}

// Cuts the area to the surface and the optional clip, and returns false when nothing is left. The
// drawing functions do no bounds checks of their own and rely on this.
bool BandDrawer::clipArea(SDL_Rect& area, const SDL_Rect* clip) const {
    if (!target_) return false;
    const SDL_Rect whole{0, 0, target_->w, target_->h};
    SDL_Rect limit = whole;
    if (clip && !SDL_IntersectRect(clip, &whole, &limit)) return false;
    return SDL_IntersectRect(&area, &limit, &area) == SDL_TRUE;
}

// Hands out the slot at end_, which does not count until recorded is called. A full ring is drawn
// first to free its slots. Slots are reused with their old contents, so a caller has to set each
// field its kind of command reads.
BandDrawer::Command& BandDrawer::append() {
    if (end_ - start_ == kRing) run();
    const long long slot = end_ % kRing;
    auto& chunk = chunks_[static_cast<std::size_t>(slot / kChunk)];
    if (!chunk) chunk = std::make_unique<Command[]>(kChunk);
    return chunk[slot % kChunk];
}

// Without workers the commands simply wait for run. Otherwise the first batch is handed on once
// enough pixels have piled up, and from then on after every 512 commands until the next run.
void BandDrawer::recorded(long long pixels) {
    ++end_;
    pixels_ += pixels;
    if (workers_.empty()) return;
    // Handed on in steps, not for each command: waking costs more than a few copies.
    if (shared_ ? end_ - announced_ >= 512 : pixels_ >= pixelsWorthThreads_) {
        shared_ = true;
        publish();
    }
}

void BandDrawer::publish() {
    // The release store makes the commands before end_ visible to a thread that loads published_
    // with acquire. It comes before the signal, so a woken worker finds the new end.
    published_.store(end_, std::memory_order_release);
    announced_ = end_;
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex, so a worker cannot test the old value and then sleep through
        // the notification.
        ++signal_;
    }
    wake_.notify_all();
}

void BandDrawer::fill(SDL_Color color) {
    SDL_Rect area{0, 0, target_ ? target_->w : 0, target_ ? target_->h : 0};
    if (!clipArea(area, nullptr)) return;
    Command& c = append();
    c.kind = Command::Kind::Fill;
    c.area = area;
    // A fill replaces what was there, so the colour's own alpha is ignored.
    c.color = {color.r, color.g, color.b, 255};
    recorded(static_cast<long long>(area.w) * area.h);
}

// The command shares ownership of the image until run lets go of it, so the caller may drop its
// pointer at once.
void BandDrawer::copy(std::shared_ptr<const PixelImage> image, int x, int y, SDL_Color mod,
                      const SDL_Rect* clip) {
    if (!image || image->width <= 0 || image->height <= 0 || mod.a == 0) return;
    SDL_Rect area{x, y, image->width, image->height};
    if (!clipArea(area, clip)) return;
    Command& c = append();
    c.kind = Command::Kind::Copy;
    c.area = area;
    // The unclipped corner is kept beside the area, because drawCopy needs it to find the source
    // pixel.
    c.x = x;
    c.y = y;
    c.color = mod;
    c.image = std::move(image);
    recorded(static_cast<long long>(area.w) * area.h);
}

// Each triangle becomes a command of its own, with its corners copied, so the arrays may be reused
// after the call. Indices left over after the last full three are ignored.
void BandDrawer::triangles(const SDL_Vertex* v, const int* indices, int count, bool blend,
                           const SDL_Rect* clip) {
    for (int i = 0; i + 2 < count; i += 3) {
        const SDL_Vertex* p[3] = {&v[indices[i]], &v[indices[i + 1]], &v[indices[i + 2]]};
        Corner k[3];
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
        for (int j = 0; j < 3; ++j) {
            k[j] = {snap(p[j]->position.x), snap(p[j]->position.y), p[j]->color};
            x0 = std::min(x0, k[j].x / 2);
            y0 = std::min(y0, k[j].y / 2);
            x1 = std::max(x1, k[j].x / 2);
            y1 = std::max(y1, k[j].y / 2);
        }
        // Also keeps drawTriangle from dividing by a zero area.
        if (cross(k[0].x, k[0].y, k[1].x, k[1].y, k[2].x, k[2].y) == 0) continue;
        // The right and bottom limits are exclusive: with corners at 0 and 4 the centre of pixel 4
        // already lies outside, so pixels 0 to 3 are visited.
        SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
        if (!clipArea(area, clip)) continue;
        Command& c = append();
        c.kind = Command::Kind::Triangle;
        c.area = area;
        c.blend = blend;
        std::copy(k, k + 3, c.corners);
        recorded(static_cast<long long>(area.w) * area.h);
    }
}

void BandDrawer::run() {
    // Work is recorded only while there is a surface to draw into.
    if (end_ == start_) return;
    if (shared_) {
        publish();
    } else {
        // Too little work to be worth waking the workers; the loop below draws it on this thread.
        published_.store(end_, std::memory_order_release);
    }
    // Take what the workers have not; wait for what they are at.
    for (;;) {
        bool left = false, drew = false;
        for (int b = 0; b < bandCount_; ++b) {
            if (bands_[b].drawn.load(std::memory_order_acquire) >= end_) continue;
            left = true;
            drew = drawBand(b) || drew;
        }
        if (!left) break;
        // The bands left are held by workers at the moment, so let them run.
        if (!drew) std::this_thread::yield();
    }
    // Only now has every band passed these commands, so the images can go and the slots be reused.
    for (long long n = start_; n < end_; ++n) at(n).image.reset();
    start_ = end_;
    pixels_ = 0;
    shared_ = false;
}

// Brings one band up to the published end and returns whether it drew anything. False means that
// the band was up to date or that another thread had it.
bool BandDrawer::drawBand(int b) {
    Band& band = bands_[b];
    const long long to = published_.load(std::memory_order_acquire);
    if (band.drawn.load(std::memory_order_acquire) >= to) return false;
    // One thread at a time may own a band; otherwise commands could be drawn twice or out of
    // order.
    if (band.busy.exchange(true, std::memory_order_acquire)) return false;
    // Read again now that the band is claimed, since another thread may have moved it on in
    // between. It can even be past the end loaded above, and then drawn must not be set back.
    const long long from = band.drawn.load(std::memory_order_relaxed);
    const bool drew = from < to;
    if (drew) {
        const int h = target_->h;
        // Neighbouring bands compute their common limit the same way, so each row falls in exactly
        // one: height 100 in 8 bands is cut at 12, 25, 37, 50 and so on.
        drawCommands(from, to, h * b / bandCount_, h * (b + 1) / bandCount_);
        // Pairs with the acquire load in run, so the pixels are visible there once the band counts
        // as drawn.
        band.drawn.store(to, std::memory_order_release);
    }
    band.busy.store(false, std::memory_order_release);
    return drew;
}

void BandDrawer::work(int index) {
    std::uint64_t seen = 0;
    for (;;) {
        // Each worker starts at bands of its own, then helps with the rest.
        bool drew = false;
        for (int k = 0; k < bandCount_; ++k) {
            drew = drawBand((index * 2 + k) % bandCount_) || drew;
        }
        // More may have been published while drawing, so look again before sleeping.
        if (drew) continue;
        std::unique_lock lock(mutex_);
        // Comparing with the last signal seen catches one sent while this worker was busy, when no
        // one was waiting for the notification.
        wake_.wait(lock, [&] { return quit_ || signal_ != seen; });
        if (quit_) return;
        seen = signal_;
    }
}

void BandDrawer::drawCommands(long long from, long long to, int y0, int y1) const {
    for (long long i = from; i < to; ++i) {
        const Command& c = at(i);
        // Only the rows that lie in both the command and the band are drawn.
        const int top = std::max(y0, c.area.y), bottom = std::min(y1, c.area.y + c.area.h);
        if (top >= bottom) continue;
        switch (c.kind) {
            case Command::Kind::Fill:
                drawFill(c, top, bottom);
                break;
            case Command::Kind::Copy:
                drawCopy(c, top, bottom);
                break;
            case Command::Kind::Triangle:
                drawTriangle(c, top, bottom);
                break;
        }
    }
}

void BandDrawer::drawFill(const Command& c, int y0, int y1) const {
    const std::uint32_t p = 0xff000000u | (static_cast<std::uint32_t>(c.color.r) << 16) |
                            (static_cast<std::uint32_t>(c.color.g) << 8) | c.color.b;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* d = row(target_, y) + c.area.x;
        std::fill(d, d + c.area.w, p);
    }
}

void BandDrawer::drawCopy(const Command& c, int y0, int y1) const {
    const PixelImage& img = *c.image;
    // This picks a formula as well as a faster path, and the two round differently: 255 at alpha
    // 128 contributes 127 with the shift but 128 with the division.
    const bool plain = c.color.r == 255 && c.color.g == 255 && c.color.b == 255 && c.color.a == 255;
    for (int y = y0; y < y1; ++y) {
        const auto iy = static_cast<std::size_t>(y - c.y);
        // Only the part of the row that has something to show.
        const int from = std::max(c.area.x, c.x + img.rowBegin[iy]);
        const int to = std::min(c.area.x + c.area.w, c.x + img.rowEnd[iy]);
        if (from >= to) continue;
        // With the image at x = -3 and from at 0, the row is read from its fourth pixel.
        const std::uint32_t* s =
            img.pixels.data() + iy * static_cast<std::size_t>(img.width) + (from - c.x);
        std::uint32_t* d = row(target_, y) + from;
        const int n = to - from;
        int x = 0;
        if (plain) {
#if defined(__SSE2__)
            for (; x + 4 <= n; x += 4) blendPixelAlpha4(s + x, d + x);
#endif
            // Takes the last pixels, up to three of them, or the whole row without SSE2; the
            // result is the same either way.
            for (; x < n; ++x) d[x] = blendPixelAlpha(s[x], d[x]);
        } else {
#if defined(__SSE2__)
            const __m128i mod = _mm_set_epi16(c.color.a, c.color.r, c.color.g, c.color.b, c.color.a,
                                              c.color.r, c.color.g, c.color.b);
            for (; x + 4 <= n; x += 4) blendModulated4(s + x, d + x, mod);
#endif
            for (; x < n; ++x) {
                if (s[x] >> 24) d[x] = blendModulated(s[x], d[x], c.color);
            }
        }
    }
}

void BandDrawer::drawTriangle(const Command& c, int y0, int y1) const {
    const Corner* k = c.corners;
    long long area = cross(k[0].x, k[0].y, k[1].x, k[1].y, k[2].x, k[2].y);
    const bool clockwise = area > 0;
    // Flips the edge functions of counter-clockwise triangles, so that inside is positive for both
    // windings.
    const long long sign = clockwise ? 1 : -1;
    area *= sign;
    // Moves pixels exactly on an edge that is neither top nor left to the outside, so triangles
    // sharing an edge do not both draw them. For corners at pixels (0,0), (4,0) and (0,4), the
    // centre of pixel (3,0) gives 0 on the slanted edge, and the bias makes it -1.
    const long long bias0 = topLeft(k[1].x, k[1].y, k[2].x, k[2].y, clockwise) ? 0 : -1;
    const long long bias1 = topLeft(k[2].x, k[2].y, k[0].x, k[0].y, clockwise) ? 0 : -1;
    const long long bias2 = topLeft(k[0].x, k[0].y, k[1].x, k[1].y, clockwise) ? 0 : -1;
    // Steps of each edge function from one pixel centre to the next one on the right.
    const long long step0 = sign * 2 * (k[1].y - k[2].y);
    // One pixel to the right adds 2 to px, which changes cross by -2 * (by - ay), so the rows need
    // no multiplication per pixel.
    const long long step1 = sign * 2 * (k[2].y - k[0].y);
    const long long step2 = sign * 2 * (k[0].y - k[1].y);
    const bool uniform = std::memcmp(&k[0].color, &k[1].color, sizeof(SDL_Color)) == 0 &&
                         std::memcmp(&k[0].color, &k[2].color, sizeof(SDL_Color)) == 0;
    // Colours are weighted by the edge functions and truncated, as SDL does; dividing by
    // multiplying, with half a unit added so exact quotients do not fall below.
    const double inverse = 1.0 / static_cast<double>(area);
    // Each weight comes from the edge opposite its corner, so it grows towards that corner.
    auto channel = [inverse](long long w0, long long w1, long long w2, Uint8 a, Uint8 b, Uint8 c2) {
        return static_cast<std::uint32_t>((static_cast<double>(w0 * a + w1 * b + w2 * c2) + 0.5) *
                                          inverse);
    };
    const int x0 = c.area.x, x1 = c.area.x + c.area.w;
    for (int y = y0; y < y1; ++y) {
        const long long px = 2LL * x0 + 1, py = 2LL * y + 1;
        // Computed afresh for each row in exact integers, so a triangle cut by a band limit gets
        // the same pixels as one drawn whole.
        long long w0 = sign * cross(k[1].x, k[1].y, k[2].x, k[2].y, px, py) + bias0;
        long long w1 = sign * cross(k[2].x, k[2].y, k[0].x, k[0].y, px, py) + bias1;
        long long w2 = sign * cross(k[0].x, k[0].y, k[1].x, k[1].y, px, py) + bias2;
        std::uint32_t* d = row(target_, y);
        for (int x = x0; x < x1; ++x, w0 += step0, w1 += step1, w2 += step2) {
            // The combined sign bit is set as soon as one weight is negative, which means outside.
            if ((w0 | w1 | w2) < 0) continue;
            SDL_Color col = k[0].color;
            if (!uniform) {
                col = {static_cast<Uint8>(
                           channel(w0, w1, w2, k[0].color.r, k[1].color.r, k[2].color.r)),
                       static_cast<Uint8>(
                           channel(w0, w1, w2, k[0].color.g, k[1].color.g, k[2].color.g)),
                       static_cast<Uint8>(
                           channel(w0, w1, w2, k[0].color.b, k[1].color.b, k[2].color.b)),
                       static_cast<Uint8>(
                           channel(w0, w1, w2, k[0].color.a, k[1].color.a, k[2].color.a))};
            }
            d[x] = c.blend ? blendPixelAlpha(argbOf(col), d[x]) : argbOf(col);
        }
    }
}

}  // namespace platform
