#pragma once
// The size of the drawing surface in pixels, set by the window or headless runner.

namespace platform {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
};

}  // namespace platform
