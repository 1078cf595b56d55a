#pragma once
// How far two drawn frames of the same size are apart, channel by channel (red, green, blue
// and alpha): for checking that a faster way of drawing shows the same picture.

#include <SDL.h>

namespace platform {

struct FrameDifference {
    bool comparable = false;  // false when the sizes differ or a frame is missing
    int maxChannel = 0;       // largest difference of one channel, 0..255
    double meanChannel = 0;   // mean difference over all channels of all pixels
    double shareOver = 0;     // share of pixels with a channel differing by more than tolerance
};

/// Compares two 32-bit surfaces pixel by pixel.
FrameDifference compareFrames(const SDL_Surface* a, const SDL_Surface* b, int tolerance);

}  // namespace platform
