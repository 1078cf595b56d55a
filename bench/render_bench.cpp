// Frame cost of drawing: 5,000 sprites, 2,000 particles, 50 lines and 200 labels (20 of them
// changing every frame) at 1280 x 720, in the software renderer and, where a display exists,
// in the accelerated one. Prints milliseconds per frame. In software the frame is drawn both
// all through SDL (the way a GPU renderer is fed) and by our own band drawing, and the two
// pictures of one frame are compared pixel by pixel. BENCH_PNG=prefix writes both pictures,
// BENCH_THREADS=N sets how many threads draw bands.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/engine.h"
#include "platform/render/band_drawer.h"
#include "platform/render/camera.h"
#include "platform/render/frame_difference.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/screen.h"
#include "platform/ui/ui_builder.h"

namespace {

using namespace platform;

// Counts can be changed through the environment to see what costs what.
int count(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}
const int kSprites = count("BENCH_SPRITES", 5000);
const int kParticleSystems = 4;
const int kParticlesEach = count("BENCH_PARTICLES", 2000) / 4;
const int kLines = count("BENCH_LINES", 50);
const int kLabels = count("BENCH_LABELS", 200);
const bool kRotate = count("BENCH_ROTATE", 1) != 0;
const int kChangingLabels = std::min(kLabels, 20);

std::vector<TextLabel*> g_changing;

void build(Scene& s) {
    Random& random = engine().random();
    Node* cam = s.createNode("Camera");
    cam->setLocalPosition({0, 0, -10});
    cam->addBehaviour<Camera>()->orthographicSize = 10;
    const char* shapes[] = {"block_armor", "block_core", "block_battery",
                            "turret",      "enemy_ship", "coin"};
    for (int i = 0; i < kSprites; ++i) {
        Node* n = s.createNode("Sprite");
        n->setLocalPosition(
            {random.Range(-17.0f, 17.0f), random.Range(-9.5f, 9.5f), random.Range(-1.0f, 1.0f)});
        n->setLocalRotation(i % 3 == 0 && kRotate ? random.Range(0.0f, 360.0f) : 0.0f);
        n->setLocalScale({0.6f, 0.6f, 1});
        auto* r = n->addBehaviour<SpriteRenderer>();
        r->sprite = SpriteLibrary::instance().get(shapes[i % 6]);
        if (i % 10 == 0) r->material().SetFloat("_Health", 0.5f);
    }
    for (int i = 0; i < kParticleSystems; ++i) {
        Node* n = s.createNode("Particles");
        n->setLocalPosition({-12.0f + 8 * i, 0, 0});
        auto* p = n->addBehaviour<ParticleSystem>();
        p->sprite = SpriteLibrary::instance().get("dot");
        p->maxParticles = kParticlesEach;
        p->rateOverTime = kParticlesEach / 2.0f;
        p->startLifetime = {2, 2};
        p->startSpeed = {1, 3};
        p->startSize = {0.2f, 0.4f};
        p->colorOverLifetime = true;
        p->randomSeed = static_cast<std::uint32_t>(i + 1);
        p->Simulate(2.5f);
    }
    for (int i = 0; i < kLines; ++i) {
        auto* l = s.createNode("Line")->addBehaviour<LineRenderer>();
        std::vector<glm::vec3> pts;
        for (int k = 0; k < 10; ++k)
            pts.push_back({-17 + 3.4f * k, -9 + 0.36f * i + (k % 2) * 0.5f, 0});
        l->SetPositions(pts);
        l->startWidth = l->endWidth = 0.1f;
        l->startColor = {1, 0.5f, 0.2f, 1};
        l->endColor = {0.2f, 0.5f, 1, 1};
        if (i % 5 == 0) l->material().SetFloat("_GlitchSpeed", 5);
    }
    Canvas* canvas = ui::createCanvas(s);
    g_changing.clear();
    for (int i = 0; i < kLabels; ++i) {
        const glm::vec2 p{40.0f + (i % 10) * 125, 20.0f + (i / 10) * 34};
        TextLabel* label = ui::createLabel(
            canvas->node(), "Label", "Label " + std::to_string(i) + " <color=#ffcc00>gold</color>",
            p, {120, 30}, 14, TextAnchor::MiddleLeft, {0, 0});
        if (i < kChangingLabels) g_changing.push_back(label);
    }
}

void changeLabels(int frame) {
    for (std::size_t k = 0; k < g_changing.size(); ++k) {
        g_changing[k]->setText(std::to_string(frame * 7 + static_cast<int>(k)));
    }
}

double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Figures {
    double wallMs = 0;    // time the frame took to draw
    double cpuMs = 0;     // processor time of all threads while drawing
    double engineMs = 0;  // the engine's own frame, for scale
};

Figures measure(SceneRenderer& renderer, Engine& engine, int frames, bool present) {
    for (int i = 0; i < 5; ++i) renderer.render(engine);  // warm the caches
    Figures f;
    for (int frame = 0; frame < frames; ++frame) {
        changeLabels(frame);
        const double e0 = seconds(CLOCK_THREAD_CPUTIME_ID);
        engine.frame(1.0f / 60);
        const double e1 = seconds(CLOCK_THREAD_CPUTIME_ID);
        // Process time counts the drawing threads too; wall time shows what they saved.
        const double c0 = seconds(CLOCK_PROCESS_CPUTIME_ID), w0 = wallSeconds();
        renderer.render(engine);
        if (present) SDL_RenderPresent(renderer.sdl());
        f.wallMs += wallSeconds() - w0;
        f.cpuMs += seconds(CLOCK_PROCESS_CPUTIME_ID) - c0;
        f.engineMs += e1 - e0;
    }
    f.wallMs *= 1000.0 / frames;
    f.cpuMs *= 1000.0 / frames;
    f.engineMs *= 1000.0 / frames;
    std::printf("  renderers drawn %d, draw calls %d\n", renderer.stats().renderers,
                renderer.stats().drawCalls);
    return f;
}

// The software renderer three ways: everything through SDL, and our own band drawing on one
// thread and on several. Then one frame drawn both ways, compared.
void software(Engine& engine) {
    constexpr int kFrames = 60;
    SoftwareTarget sdlOnly(1280, 720), bands(1280, 720), oneBand(1280, 720);
    sdlOnly.sceneRenderer().setBandDrawing(false);
    oneBand.sceneRenderer().setBandThreads(1);
    const int threads = count("BENCH_THREADS", BandDrawer::defaultThreads());
    bands.sceneRenderer().setBandThreads(threads);
    const Figures a = measure(sdlOnly.sceneRenderer(), engine, kFrames, false);
    std::printf(
        "software renderer, all through SDL: %.2f ms per frame drawn "
        "(%.2f ms processor, engine frame %.2f ms)\n",
        a.wallMs, a.cpuMs, a.engineMs);
    const Figures one = measure(oneBand.sceneRenderer(), engine, kFrames, false);
    std::printf(
        "software renderer, own drawing, 1 thread: %.2f ms per frame drawn "
        "(%.2f ms processor)\n",
        one.wallMs, one.cpuMs);
    const Figures b = measure(bands.sceneRenderer(), engine, kFrames, false);
    std::printf(
        "software renderer, own drawing, %d threads: %.2f ms per frame drawn "
        "(%.2f ms processor)\n",
        threads, b.wallMs, b.cpuMs);

    // The same frame both ways.
    sdlOnly.render(engine);
    bands.render(engine);
    constexpr int kTolerance = 4;
    const FrameDifference d = compareFrames(sdlOnly.surface(), bands.surface(), kTolerance);
    std::printf(
        "pixel comparison (own drawing against SDL): max channel difference %d, mean "
        "%.4f, pixels differing by more than %d: %.3f%%\n",
        d.maxChannel, d.meanChannel, kTolerance, d.shareOver * 100);
    if (const char* prefix = std::getenv("BENCH_PNG")) {
        sdlOnly.savePng(std::string(prefix) + "_sdl.png");
        bands.savePng(std::string(prefix) + "_bands.png");
    }
}

}  // namespace

int main() {
    Screen::width = 1280;
    Screen::height = 720;
    Engine engine(7);
    engine.startScene("Bench", build);
    engine.frame(1.0f / 60);
    std::printf(
        "render bench: %d sprites, %d particles, %d lines, %d labels (%d changing each frame), "
        "1280x720\n",
        kSprites, kParticleSystems * kParticlesEach, kLines, kLabels, kChangingLabels);
    software(engine);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::printf("accelerated renderer: skipped, no display (%s)\n", SDL_GetError());
        return 0;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        // No screen: an "accelerated" context here would be a software rasteriser as well.
        std::printf("accelerated renderer: skipped, no display (video driver %s)\n",
                    driver.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    SDL_Window* window = SDL_CreateWindow("render bench", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 1280, 720, SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        std::printf("accelerated renderer: skipped, none available (%s)\n", SDL_GetError());
    } else {
        SceneRenderer renderer(sdl);
        const double ms = measure(renderer, engine, 120, true).wallMs;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl, &info);
        std::printf(
            "accelerated renderer (%s, video driver %s): %.2f ms per frame drawn and presented\n",
            info.name ? info.name : "?", SDL_GetCurrentVideoDriver(), ms);
        SDL_DestroyRenderer(sdl);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
