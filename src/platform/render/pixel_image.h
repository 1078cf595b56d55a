#pragma once
// A picture kept in memory for drawing without SDL: ARGB8888 rows (straight alpha, as SDL's
// textures hold them) and, for each row, where its visible pixels begin and end, so that
// drawing skips the transparent margins of round and turned shapes.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;    // row after row
    std::vector<std::uint16_t> rowBegin;  // first pixel of a row with some alpha
    std::vector<std::uint16_t> rowEnd;    // one past the last; equal to rowBegin when empty

    /// From ARGB8888 rows (pitch in pixels).
    static std::shared_ptr<PixelImage> fromArgb(const std::uint32_t* argb, int width, int height,
                                                int pitch);
};

}  // namespace platform
