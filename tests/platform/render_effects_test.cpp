// What the software renderer draws: shader-value effects, depth order, lines, particles,
// the transition cover, and that rendered text is kept between frames.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/screen.h"
#include "platform/ui/ui_builder.h"

namespace platform::testing {
namespace {

std::shared_ptr<Sprite> whiteSquare() {
    ShapeDescription s;
    s.name = "white";
    s.width = s.height = 16;
    s.pixelsPerUnit = 16;
    ShapePart p;
    p.kind = ShapePart::Kind::Rect;
    p.b = {16, 16};
    s.parts = {p};
    return rasterise(s);
}

class RenderTest : public EngineTest {
  protected:
    static constexpr int kSize = 64;
    SoftwareTarget target{kSize, kSize};
    std::shared_ptr<Sprite> white = whiteSquare();

    void SetUp() override { Screen::width = Screen::height = kSize; }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    // A camera showing 2 x 2 world units over the 64 x 64 pixels: one unit is 32 pixels.
    Scene& withCamera(const std::function<void(Scene&)>& fill) {
        return engine.startScene("Render", [&](Scene& s) {
            Node* cam = s.createNode("Camera");
            cam->setLocalPosition({0, 0, -10});
            auto* c = cam->addBehaviour<Camera>();
            c->orthographicSize = 1;
            c->backgroundColor = {0, 0, 0, 1};
            fill(s);
        });
    }
    SpriteRenderer* square(Scene& s, glm::vec3 at, glm::vec4 colour = {1, 1, 1, 1}) {
        Node* n = s.createNode("Square");
        n->setLocalPosition(at);
        auto* r = n->addBehaviour<SpriteRenderer>();
        r->sprite = white;
        r->color = colour;
        return r;
    }
    SDL_Color draw(int x = kSize / 2, int y = kSize / 2) {
        frames(1);
        target.render(engine);
        return target.pixel(x, y);
    }
};

TEST_F(RenderTest, ShaderValuesChangeHowASpriteLooks) {
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer&)> set;
        std::function<void(SDL_Color centre, SDL_Color nearTop)> check;
    };
    const Case cases[] = {
        {"plain", [](SpriteRenderer&) {},
         [](SDL_Color c, SDL_Color) { EXPECT_EQ(c.r + c.g + c.b, 3 * 255); }},
        {"_Health 0 darkens to burnt red",
         [](SpriteRenderer& r) { r.material().SetFloat("_Health", 0); },
         [](SDL_Color c, SDL_Color) {
             EXPECT_LT(c.r, 140);
             EXPECT_GT(c.r, c.g + 40);
         }},
        {"_Energy 0.25 lights the bottom quarter",
         [](SpriteRenderer& r) {
             MaterialPropertyBlock b;
             b.SetFloat("_Energy", 0.25f);
             r.SetPropertyBlock(b);
         },
         [](SDL_Color c, SDL_Color top) {
             EXPECT_LT(c.r, 120);  // the middle is above the charge
             EXPECT_LT(top.r, 120);
         }},
        {"_Disabled takes the disabled colour",
         [](SpriteRenderer& r) {
             MaterialPropertyBlock b;
             b.SetFloat("_Disabled", 1);
             b.SetColor("_DisabledColor", {0, 0, 1, 1});
             r.SetPropertyBlock(b);
         },
         [](SDL_Color c, SDL_Color) {
             EXPECT_EQ(c.r, 0);
             EXPECT_EQ(c.b, 255);
         }},
        {"_Dissolve 1 removes it", [](SpriteRenderer& r) { r.material().SetFloat("_Dissolve", 1); },
         [](SDL_Color c, SDL_Color) { EXPECT_EQ(c.r + c.g + c.b, 0); }},
        {"_Brightness scales",
         [](SpriteRenderer& r) { r.material().SetFloat("_Brightness", 0.5f); },
         [](SDL_Color c, SDL_Color) { EXPECT_NEAR(c.g, 128, 2); }},
        {"_Damages flashes over a dark sprite",
         [](SpriteRenderer& r) {
             r.color = {0.2f, 0.2f, 0.2f, 1};
             r.material().SetFloat("_Damages", 1);
         },
         [](SDL_Color c, SDL_Color) { EXPECT_GT(c.g, 200); }},
        {"_COLOR tints",
         [](SpriteRenderer& r) {
             r.material().SetColor("_COLOR", {1, 0, 0, 1});
         },
         [](SDL_Color c, SDL_Color) {
             EXPECT_EQ(c.r, 255);
             EXPECT_EQ(c.g, 0);
         }},
        {"alpha blends with the background", [](SpriteRenderer& r) { r.color.a = 0.5f; },
         [](SDL_Color c, SDL_Color) { EXPECT_NEAR(c.r, 128, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* r = nullptr;
        withCamera([&](Scene& s) { r = square(s, {0, 0, 0}); });
        c.set(*r);
        const SDL_Color centre = draw();
        const SDL_Color nearTop = target.pixel(32, 20);
        c.check(centre, nearTop);
    }
}

TEST_F(RenderTest, EnergyFillLightsFromTheBottom) {
    withCamera([&](Scene& s) { square(s, {0, 0, 0})->material().SetFloat("_Energy", 0.5f); });
    draw();
    EXPECT_GT(target.pixel(32, 44).r, 200);  // lower half: lit
    EXPECT_LT(target.pixel(32, 20).r, 120);  // upper half: unlit
}

TEST_F(RenderTest, MaterialCopiesStayWithTheirRenderer) {
    auto shared = std::make_shared<Material>();
    SpriteRenderer* a = nullptr;
    SpriteRenderer* b = nullptr;
    withCamera([&](Scene& s) {
        a = square(s, {-0.5f, 0, 0});
        b = square(s, {0.5f, 0, 0});
    });
    a->sharedMaterial = b->sharedMaterial = shared;
    a->material().SetColor("_COLOR", {0, 1, 0, 1});
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_FALSE(shared->HasProperty("_COLOR"));
    draw();
    EXPECT_EQ(target.pixel(16, 32).r, 0);    // a: green
    EXPECT_EQ(target.pixel(48, 32).r, 255);  // b: untouched
}

TEST_F(RenderTest, SortingOrderThenDistanceDecideWhatIsOnTop) {
    withCamera([&](Scene& s) {
        square(s, {0, 0, 0}, {1, 0, 0, 1})->sortingOrder = 2;
        square(s, {0, 0, -5}, {0, 1, 0, 1})->sortingOrder = 1;  // nearer, but a lower order
    });
    EXPECT_EQ(draw().r, 255);
    withCamera([&](Scene& s) {
        square(s, {0, 0, -5}, {0, 1, 0, 1});  // nearer: drawn last
        square(s, {0, 0, 0}, {1, 0, 0, 1});
    });
    EXPECT_EQ(draw().g, 255);
}

TEST_F(RenderTest, LinesCarryTheirGradientAndWidth) {
    withCamera([&](Scene& s) {
        auto* l = s.createNode("Line")->addBehaviour<LineRenderer>();
        l->SetPositions({{-1, 0, 0}, {1, 0, 0}});
        l->startWidth = l->endWidth = 0.5f;
        l->startColor = {1, 0, 0, 1};
        l->endColor = {0, 0, 1, 1};
    });
    draw();
    EXPECT_GT(target.pixel(2, 32).r, 200);
    EXPECT_GT(target.pixel(61, 32).b, 200);
    EXPECT_EQ(target.pixel(32, 20).r + target.pixel(32, 20).b, 0);  // outside its width
}

TEST_F(RenderTest, ParticlesEmitSimulateAndCanBeRewritten) {
    ParticleSystem* p = nullptr;
    withCamera([&](Scene& s) {
        p = s.createNode("Particles")->addBehaviour<ParticleSystem>();
        p->playOnAwake = false;
        p->rateOverTime = 0;
        p->startLifetime = {1, 1};
        p->startSpeed = {0, 0};
        p->startSize = {0.5f, 0.5f};
    });
    p->Emit(7);
    EXPECT_EQ(p->particleCount(), 7);
    std::vector<Particle> live;
    ASSERT_EQ(p->GetParticles(live), 7);
    live[0].position = {0.5f, 0.5f, 0};
    live[0].startColor = {0, 1, 0, 1};
    p->SetParticles(live, 1);
    EXPECT_EQ(p->particleCount(), 1);
    EXPECT_GT(draw(48, 16).g, 200);  // the rewritten particle shows where it was put
    p->Simulate(1.5f, true, false);
    EXPECT_EQ(p->particleCount(), 0);  // outlived
    p->rateOverTime = 20;
    p->Simulate(0.5f);
    EXPECT_NEAR(p->particleCount(), 10, 1);
}

TEST_F(RenderTest, SheetFramesCanBeFixedPerParticleAndDrawTheirTile) {
    // A two-tile sheet: red on the left, green on the right.
    ShapeDescription sheet;
    sheet.name = "sheet";
    sheet.width = 32;
    sheet.height = 16;
    sheet.pixelsPerUnit = 16;
    ShapePart left, right;
    left.b = {16, 16};
    left.fill = {1, 0, 0, 1};
    right.a = {16, 0};
    right.b = {16, 16};
    right.fill = {0, 1, 0, 1};
    sheet.parts = {left, right};
    ParticleSystem* p = nullptr;
    withCamera([&](Scene& s) {
        p = s.createNode("Sorted")->addBehaviour<ParticleSystem>();
        p->playOnAwake = false;
        p->sprite = rasterise(sheet);
        p->sheetTilesX = 2;
        p->startSpeed = {0, 0};
        p->startSize = {1, 1};
        p->startLifetime = {5, 5};
    });
    p->sheetFrameOverTime = {0.5f, 0.5f};  // the second tile, for every particle
    p->Emit({0.5f, 0, 3}, 1);
    p->sheetFrameOverTime = {0, 0};
    p->Emit({-0.5f, 0, 1}, 1);
    std::vector<Particle> live;
    ASSERT_EQ(p->GetParticles(live), 2);
    EXPECT_EQ(live[0].position, glm::vec3(0.5f, 0, 3));
    EXPECT_EQ(live[0].sheetFrame, 0.5f);
    draw();
    EXPECT_GT(target.pixel(48, 32).g, 200);  // right particle: green tile
    EXPECT_GT(target.pixel(16, 32).r, 200);  // left particle: red tile
    EXPECT_FLOAT_EQ(p->GetCurrentSize(live[0]), 1);
}

TEST_F(RenderTest, TransitionCoverFollowsItsSize) {
    // _Amount 1: covered; 0: a circle of half the height open at the point; -1.85: open.
    struct Case {
        float amount;
        glm::vec4 point;
        bool centreCovered;
        bool cornerCovered;
    };
    const Case cases[] = {
        {1, {0, 0, 0, 0}, true, true},
        {0, {0, 0, 0, 0}, false, true},
        {-1.85f, {0, 0, 0, 0}, false, false},
        {0, {0.4f, 0.4f, 0, 0}, true, false},  // the circle sits near the left-down corner
    };
    for (const Case& c : cases) {
        Image* cover = nullptr;
        engine.startScene("Cover", [&](Scene& s) {
            Canvas* canvas = ui::createCanvas(s);
            cover = ui::createStretched(canvas->node(), "Cover")->node()->addBehaviour<Image>();
            cover->color = {1, 1, 1, 1};
        });
        cover->material().SetFloat("_Amount", c.amount);
        cover->material().SetVector("_Point", c.point);
        draw();
        EXPECT_EQ(target.pixel(32, 32).r == 255, c.centreCovered) << c.amount;
        EXPECT_EQ(target.pixel(2, 61).r == 255, c.cornerCovered) << c.amount;
    }
}

TEST_F(RenderTest, RenderedTextIsKeptUntilItChanges) {
    TextLabel* label = nullptr;
    engine.startScene("Text", [&](Scene& s) {
        Canvas* canvas = ui::createCanvas(s);
        label = ui::createLabel(canvas->node(), "Label", "12", {0, 0}, {60, 30}, 20);
    });
    frames(1);
    target.render(engine);
    EXPECT_EQ(target.sceneRenderer().stats().textRenders, 1);
    target.render(engine);
    EXPECT_EQ(target.sceneRenderer().stats().textRenders, 0);
    label->setText("13");
    target.render(engine);
    EXPECT_EQ(target.sceneRenderer().stats().textRenders, 1);
}

}  // namespace
}  // namespace platform::testing
