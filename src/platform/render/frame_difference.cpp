/*
 * Measures how far two surfaces differ in one pass over their pixels, gathering the largest,
 * summed and over-tolerance differences and turning the sums into averages at the end.
 */
#include "platform/render/frame_difference.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {

FrameDifference compareFrames(const SDL_Surface* a, const SDL_Surface* b, int tolerance) {
    FrameDifference d;
    // Equal formats let bytes be compared by position, whichever channel each one holds.
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->BytesPerPixel != 4 ||
        b->format->BytesPerPixel != 4 || a->format->format != b->format->format) {
        return d;
    }
    d.comparable = true;
    long long sum = 0, over = 0;
    for (int y = 0; y < a->h; ++y) {
        // Each surface steps by its own pitch, because row padding may differ.
        const auto* ra = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int diff = std::abs(static_cast<int>((ra[x] >> shift) & 0xff) -
                                          static_cast<int>((rb[x] >> shift) & 0xff));
                sum += diff;
                worst = std::max(worst, diff);
            }
            d.maxChannel = std::max(d.maxChannel, worst);
            // A pixel counts once, and a difference equal to the tolerance passes: channel
            // differences 10, 0, 0, 2 at tolerance 10 add nothing here.
            if (worst > tolerance) ++over;
        }
    }
    const double pixels = static_cast<double>(a->w) * a->h;
    d.meanChannel = pixels > 0 ? static_cast<double>(sum) / (pixels * 4) : 0;
    d.shareOver = pixels > 0 ? static_cast<double>(over) / pixels : 0;
    return d;
}

}  // namespace platform
