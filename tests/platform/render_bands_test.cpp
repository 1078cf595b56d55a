// Drawing by bands on several threads shows what SDL's software renderer shows: the same
// blends for each kind of drawing, the same frame for a small scene mixing them with effects
// SDL still draws, depth order kept from frame to frame, and a window's software renderer.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine_fixture.h"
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

namespace platform::testing {
namespace {

// SDL's blitters round differently by a unit on some processors.
constexpr int kTolerance = 2;

struct Surface {
    SDL_Surface* s;
    Surface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        // A background of many colours, so every blend shows.
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                row[x] = 0xff000000u | (static_cast<std::uint32_t>(x * 6) << 16) |
                         (static_cast<std::uint32_t>(y * 8) << 8) |
                         static_cast<std::uint32_t>((x * y) & 0xff);
            }
        }
    }
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// A 13 x 11 picture with every kind of alpha: clear, opaque and in between.
std::vector<std::uint32_t> picture() {
    std::vector<std::uint32_t> px(13 * 11);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 13; ++x) {
            const std::uint32_t a = x < 2   ? 0
                                    : x > 9 ? 255
                                            : static_cast<std::uint32_t>(x * 28 + y);
            px[static_cast<std::size_t>(y * 13 + x)] =
                (a << 24) | (static_cast<std::uint32_t>(250 - x * 15) << 16) |
                (static_cast<std::uint32_t>(y * 20) << 8) | 0x40u;
        }
    }
    return px;
}

struct Drawing {
    const char* name;
    // Draws through SDL's software renderer and through the band drawer.
    std::function<void(SDL_Renderer*, SDL_Texture*)> sdl;
    std::function<void(BandDrawer&, const std::shared_ptr<PixelImage>&)> bands;
};

TEST(BandDrawing, EachKindOfDrawingBlendsAsSdlDoes) {
    const std::vector<std::uint32_t> px = picture();
    const auto image = PixelImage::fromArgb(px.data(), 13, 11, 13);
    const SDL_Rect clip{3, 2, 26, 21};
    const std::vector<SDL_Vertex> corners{{{2.7f, 3.2f}, {255, 0, 0, 255}, {0, 0}},
                                          {{37.9f, 9.5f}, {0, 255, 40, 255}, {0, 0}},
                                          {{12.2f, 28.8f}, {20, 60, 255, 255}, {0, 0}},
                                          {{30.0f, 27.0f}, {250, 250, 0, 90}, {0, 0}}};
    const std::vector<int> indices{0, 1, 2, 1, 3, 2};
    auto copy = [](int x, int y, SDL_Color mod) {
        return [=](SDL_Renderer* r, SDL_Texture* t) {
            SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(t, mod.a);
            const SDL_Rect dst{x, y, 13, 11};
            SDL_RenderCopy(r, t, nullptr, &dst);
        };
    };
    auto geometry = [&](SDL_BlendMode mode, Uint8 alpha) {
        return [=](SDL_Renderer* r, SDL_Texture*) {
            std::vector<SDL_Vertex> v = corners;
            for (auto& c : v) c.color.a = std::min(c.color.a, alpha);
            SDL_SetRenderDrawBlendMode(r, mode);
            SDL_RenderGeometry(r, nullptr, v.data(), 4, indices.data(), 6);
        };
    };
    auto triangles = [&](bool blend, Uint8 alpha) {
        return [=](BandDrawer& b, const std::shared_ptr<PixelImage>&) {
            std::vector<SDL_Vertex> v = corners;
            for (auto& c : v) c.color.a = std::min(c.color.a, alpha);
            b.triangles(v.data(), indices.data(), 6, blend, nullptr);
        };
    };
    const Drawing cases[] = {
        {"a plain copy", copy(5, 4, {255, 255, 255, 255}),
         [](BandDrawer& b, const auto& i) {
             b.copy(i, 5, 4, {255, 255, 255, 255}, nullptr);
         }},
        {"a tinted, faded copy", copy(20, 9, {200, 100, 50, 128}),
         [](BandDrawer& b, const auto& i) {
             b.copy(i, 20, 9, {200, 100, 50, 128}, nullptr);
         }},
        {"copies over the edges",
         [&](SDL_Renderer* r, SDL_Texture* t) {
             copy(-6, -3, {255, 255, 255, 255})(r, t);
             copy(33, 24, {90, 255, 255, 200})(r, t);
         },
         [](BandDrawer& b, const auto& i) {
             b.copy(i, -6, -3, {255, 255, 255, 255}, nullptr);
             b.copy(i, 33, 24, {90, 255, 255, 200}, nullptr);
         }},
        {"a clipped copy",
         [&](SDL_Renderer* r, SDL_Texture* t) {
             SDL_RenderSetClipRect(r, &clip);
             copy(0, 15, {255, 255, 255, 255})(r, t);
         },
         [&](BandDrawer& b, const auto& i) {
             b.copy(i, 0, 15, {255, 255, 255, 255}, &clip);
         }},
        {"opaque triangles with a gradient", geometry(SDL_BLENDMODE_NONE, 255),
         triangles(false, 255)},
        {"translucent triangles", geometry(SDL_BLENDMODE_BLEND, 140), triangles(true, 140)},
        {"a fill, which no clip holds back",
         [&](SDL_Renderer* r, SDL_Texture*) {
             SDL_RenderSetClipRect(r, &clip);
             SDL_SetRenderDrawColor(r, 10, 200, 30, 255);
             SDL_RenderClear(r);
         },
         [&](BandDrawer& b, const auto&) {
             b.fill({10, 200, 30, 255});
         }},
    };
    for (const Drawing& c : cases) {
        SCOPED_TRACE(c.name);
        Surface bySdl(40, 30), byBands(40, 30);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(bySdl.s);
        ASSERT_NE(r, nullptr) << SDL_GetError();
        SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 13, 11);
        SDL_UpdateTexture(t, nullptr, px.data(), 13 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        c.sdl(r, t);
        SDL_RenderFlush(r);
        // Three bands of ten rows, and no work too small to share out.
        BandDrawer bands(3, 0);
        bands.setTarget(byBands.s);
        c.bands(bands, image);
        bands.run();
        const FrameDifference d = compareFrames(bySdl.s, byBands.s, kTolerance);
        EXPECT_TRUE(d.comparable);
        EXPECT_LE(d.maxChannel, kTolerance);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
    }
}

std::shared_ptr<Sprite> shape(const char* name, ShapePart::Kind kind, int side,
                              bool shaded = true) {
    ShapeDescription s;
    s.name = name;
    s.width = s.height = side;
    s.pixelsPerUnit = 16;
    ShapePart p;
    p.kind = kind;
    const float half = static_cast<float>(side) / 2;
    if (kind == ShapePart::Kind::Rect) {
        p.a = {1, 1};
        p.b = {static_cast<float>(side - 2), static_cast<float>(side - 2)};
        p.radius = 3;
    } else {
        p.a = {half, half};
        p.b = {half - 0.5f, half - 0.5f};
    }
    if (shaded) {
        p.gradient = "vertical";
        p.gradientTo = {0.6f, 0.8f, 1, 0.7f};
    }
    s.parts = {p};
    return rasterise(s);
}

class BandSceneTest : public EngineTest {
  protected:
    void SetUp() override {
        Screen::width = 96;
        Screen::height = 64;
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    std::shared_ptr<Sprite> shaded = shape("shaded", ShapePart::Kind::Rect, 16);
    std::shared_ptr<Sprite> plain = shape("plain", ShapePart::Kind::Rect, 16, false);

    SpriteRenderer* sprite(Scene& s, glm::vec3 at, float turn, glm::vec4 colour,
                           bool isShaded = false) {
        Node* n = s.createNode("Sprite");
        n->setLocalPosition(at);
        n->setLocalRotation(turn);
        auto* r = n->addBehaviour<SpriteRenderer>();
        r->sprite = isShaded ? shaded : plain;
        r->color = colour;
        return r;
    }
    // A camera showing 6 x 4 world units: 16 pixels a unit.
    void withCamera(Scene& s) {
        Node* cam = s.createNode("Camera");
        cam->setLocalPosition({0, 0, -10});
        auto* c = cam->addBehaviour<Camera>();
        c->orthographicSize = 2;
        c->backgroundColor = {0.1f, 0.15f, 0.3f, 1};
    }
};

TEST_F(BandSceneTest, ASmallSceneLooksTheSameDrawnByBandsAndBySdl) {
    engine.startScene("Bands", [&](Scene& s) {
        withCamera(s);
        sprite(s, {-2, 0.5f, 0.4f}, 0, {1, 1, 1, 1}, true);
        sprite(s, {-1.6f, 0.8f, 0.3f}, 30, {1, 0.6f, 0.2f, 0.8f}, true)
            ->material()
            .SetFloat("_Health", 0.4f);
        // Drawn through SDL between pictures the bands draw: the order must hold.
        sprite(s, {-1.2f, 0.4f, 0.2f}, 0, {0.3f, 1, 0.4f, 1}, true)
            ->material()
            .SetFloat("_Energy", 0.5f);
        sprite(s, {-1.0f, 0.2f, 0.1f}, 75, {1, 1, 1, 0.6f}, true);
        sprite(s, {2.9f, -1.8f, 0}, 0, {1, 1, 1, 1}, true);  // half off the frame
        auto* line = s.createNode("Line")->addBehaviour<LineRenderer>();
        line->SetPositions({{-3, -1.5f, 0}, {0, -0.5f, 0}, {3, -1.4f, 0}});
        line->startWidth = line->endWidth = 0.3f;
        line->startColor = {1, 0.2f, 0.1f, 1};
        line->endColor = {0.1f, 0.4f, 1, 0.5f};
        auto* p = s.createNode("Particles")->addBehaviour<ParticleSystem>();
        p->node()->setLocalPosition({1.2f, 0.6f, -0.1f});
        p->sprite = shape("dot", ShapePart::Kind::Circle, 8);
        p->startSize = {0.3f, 0.6f};
        p->startSpeed = {0.5f, 1.5f};
        p->rateOverTime = 700;  // enough copies that the workers start before the end
        p->colorOverLifetime = true;
        p->Simulate(1.0f);
        Canvas* canvas = ui::createCanvas(s);
        // Fitted to this frame, texts land at their own size and are copied one to one.
        canvas->referenceResolution = {96, 64};
        canvas->expand = true;
        canvas->refresh();
        ui::createLabel(canvas->node(), "Label", "Band <color=#ffcc00>42</color>", {0, 20},
                        {80, 20}, 12);
    });
    frames(2);
    SoftwareTarget bySdl(96, 64), byBands(96, 64);
    bySdl.sceneRenderer().setBandDrawing(false);
    byBands.sceneRenderer().setBandThreads(3, 0);
    bySdl.render(engine);
    byBands.render(engine);
    ASSERT_FALSE(bySdl.sceneRenderer().drewBands());
    ASSERT_TRUE(byBands.sceneRenderer().drewBands());

    const FrameDifference d = compareFrames(bySdl.surface(), byBands.surface(), kTolerance);
    ASSERT_TRUE(d.comparable);
    EXPECT_LE(d.maxChannel, kTolerance);
    EXPECT_EQ(d.shareOver, 0);
    // Not two empty frames: most of the picture is something other than the background.
    const SDL_Color bg = byBands.pixel(0, 30);
    int drawn = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            const SDL_Color c = byBands.pixel(x, y);
            drawn += c.r != bg.r || c.g != bg.g || c.b != bg.b;
        }
    }
    EXPECT_GT(drawn, 96 * 64 / 5);
    // What lies partly off the frame still shows its part inside.
    const SDL_Color edge = byBands.pixel(90, 56);
    EXPECT_TRUE(edge.r != bg.r || edge.g != bg.g || edge.b != bg.b);
}

TEST_F(BandSceneTest, AChangeOfDepthChangesWhatIsOnTop) {
    SpriteRenderer* red = nullptr;
    SpriteRenderer* blue = nullptr;
    engine.startScene("Depth", [&](Scene& s) {
        withCamera(s);
        red = sprite(s, {0, 0, 0}, 0, {1, 0, 0, 1});
        blue = sprite(s, {0, 0, 0.5f}, 0, {0, 0, 1, 1});
    });
    SoftwareTarget target(96, 64);
    auto centre = [&] {
        frames(1);
        target.render(engine);
        return target.pixel(48, 32);
    };
    EXPECT_EQ(centre().r, 255);  // the farther blue is drawn first
    blue->node()->setLocalPosition({0, 0, -0.5f});
    EXPECT_EQ(centre().b, 255);
    red->sortingOrder = 1;
    EXPECT_EQ(centre().r, 255);
}

TEST_F(BandSceneTest, AWindowsSoftwareRendererIsDrawnByBands) {
    // The window's surface in plain memory, as on a device without a GPU (and no GL driver
    // loaded behind it).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("bands", 0, 0, 96, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no software renderer for a window: " << SDL_GetError();
    }
    engine.startScene("Window", [&](Scene& s) {
        withCamera(s);
        sprite(s, {0, 0, 0}, 0, {1, 0.5f, 0, 1});
        // SDL holds back its own drawing in a window: it must land before what lies above.
        sprite(s, {-0.5f, 0, 0.5f}, 0, {0, 1, 0, 1})->material().SetFloat("_Energy", 1);
    });
    frames(1);
    std::vector<std::uint32_t> seen[2];
    for (bool bands : {false, true}) {
        SceneRenderer renderer(r);
        renderer.setBandDrawing(bands);
        renderer.render(engine);
        EXPECT_EQ(renderer.drewBands(), bands);
        seen[bands].resize(96 * 64);
        ASSERT_EQ(
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, seen[bands].data(), 96 * 4),
            0);
    }
    EXPECT_EQ(seen[1][32 * 96 + 48] & 0xffffffu, 0xff8000u);
    EXPECT_EQ(seen[0], seen[1]);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

}  // namespace
}  // namespace platform::testing
