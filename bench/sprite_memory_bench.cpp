// Memory of the sharper sprite copies: the cruiser's sprites (blocks, turrets, the grid's
// cells) shown on phone and tablet screens while the camera eases from the default view to
// the closest zoom, as the renderer would ask for them frame by frame: every kind while they
// all fit on the screen, then as many kinds as there are cells on it. Prints the
// copies made, the bytes kept (each copy's texture costs as much again) and the time spent
// drawing them. Run it from the build folder or anywhere: the content folder is found like the
// game finds it.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/sharp_sprites.h"
#include "platform/render/sprite.h"

namespace {

using namespace platform;

std::vector<std::shared_ptr<Sprite>> cruiserSprites() {
    std::vector<std::shared_ptr<Sprite>> out;
    for (const char* file : {"blocks", "catalog_blocks", "turrets", "construction"}) {
        std::ifstream in(contentDirectory() + "/shapes/" + file + ".json");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<ShapeDescription> shapes;
        std::string error;
        if (!parseShapes(text.str(), shapes, error)) {
            std::fprintf(stderr, "%s: %s\n", file, error.c_str());
            continue;
        }
        for (const ShapeDescription& s : shapes) out.push_back(rasterise(s));
    }
    return out;
}

}  // namespace

int main() {
    const std::vector<std::shared_ptr<Sprite>> sprites = cruiserSprites();
    std::printf("%zu cruiser sprites\n", sprites.size());
    // Orthographic half heights: the default view, eased towards the closest zoom.
    constexpr float kStart = 6, kClosest = 0.5f, kDamping = 0.1f;
    for (const int lines : {720, 1080, 1536}) {
        SharpSprites sharp;
        std::size_t made = 0, peak = 0;
        double seconds = 0, slowest = 0, slowestFrame = 0;
        float ortho = kStart;
        for (int frame = 0; frame < 120; ++frame) {
            ortho += (kClosest - ortho) * kDamping;
            const float pixelsPerUnit = static_cast<float>(lines) / (2 * ortho);
            const auto t0 = std::chrono::steady_clock::now();
            // The kinds a screen of cells can hold at this zoom (every kind, from afar).
            const float height = 2 * ortho, width = height * 16 / 9;
            const std::size_t onScreen = std::min(
                sprites.size(),
                static_cast<std::size_t>((std::ceil(width) + 1) * (std::ceil(height) + 1)));
            for (std::size_t k = 0; k < onScreen; ++k) {
                const auto& s = sprites[k];
                const glm::vec2 shown = s->worldSize() * pixelsPerUnit;
                const std::size_t before = sharp.copies();
                const auto c0 = std::chrono::steady_clock::now();
                sharp.forSize(*s, shown.x, shown.y);
                if (sharp.copies() > before) {
                    ++made;
                    slowest = std::max(slowest, std::chrono::duration<double>(
                                                    std::chrono::steady_clock::now() - c0)
                                                    .count());
                }
            }
            const double frameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            seconds += frameSeconds;
            slowestFrame = std::max(slowestFrame, frameSeconds);
            peak = std::max(peak, sharp.bytes());
            sharp.takeDropped();
        }
        std::printf(
            "%4d lines: %3zu copies made, %3zu kept, %5.1f MB kept (peak %5.1f MB; textures as "
            "much again); drawing them %5.0f ms in all, %4.1f ms the slowest, %5.1f ms the "
            "slowest frame\n",
            lines, made, sharp.copies(), sharp.bytes() / 1048576.0, peak / 1048576.0,
            seconds * 1000, slowest * 1000, slowestFrame * 1000);
    }
    return 0;
}
