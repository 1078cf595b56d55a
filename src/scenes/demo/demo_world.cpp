/*
 * Fills the scene with samples of sprite shader values, line styles and particle emitters under
 * one "World" node. Captions are appended to the caller's list, tied to a sample's node and, for
 * lines and particles, to a position of their own. Shader values go through property blocks:
 * effect() writes them once, while EffectAnimator rewrites one at every update. The second row of
 * sprites is placed by counting back from where the first row ended, so adding or removing a block
 * in the first row shifts the second as well.
 */
#include <cmath>

#include "platform/engine.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/demo/demo_parts.h"

namespace scenes::demo {
namespace {

using platform::Node;

// Animates the flash and dissolve values so a run shows them moving.
class EffectAnimator : public platform::Cloneable<EffectAnimator> {
  public:
    std::string_view typeName() const override { return "EffectAnimator"; }
    std::string property;
    // The value swings between base - amplitude and base + amplitude; with the default amplitude
    // of 0 it stays at base.
    float base = 0;
    float amplitude = 0;
    // Multiplies the time inside the sine, so it is an angular speed: with time in seconds, 6
    // gives a full swing about every 1.05 seconds.
    float speed = 1;
    // Works on the renderer of its own node and does nothing when there is none. The value is
    // computed from the clock rather than added up, so uneven updates do not make it drift.
    void update() override {
        auto* r = node()->getBehaviour<platform::Renderer>();
        if (!r) return;
        const float t = static_cast<float>(platform::engine().time().realTime());
        platform::MaterialPropertyBlock block;
        // Starts from the renderer's current block, so the values set earlier on the same renderer
        // are written back along with the new one.
        r->GetPropertyBlock(block);
        block.SetFloat(property, base + amplitude * std::sin(t * speed));
        r->SetPropertyBlock(block);
    }
};

// The scale applies to x and y only. The renderer is returned because callers go on to set its
// values; they reach the node through it.
platform::SpriteRenderer* sprite(Node* parent, const std::string& name, const std::string& shape,
                                 glm::vec3 at, float scale = 1.6f) {
    Node* n = parent->createChild(name);
    n->setLocalPosition(at);
    n->setLocalScale({scale, scale, 1});
    auto* r = n->addBehaviour<platform::SpriteRenderer>();
    r->sprite = platform::SpriteLibrary::instance().get(shape);
    return r;
}

WorldLabel caption(Node* n, const std::string& text) {
    return WorldLabel{n, text, std::nullopt};
}
// For samples whose node position says nothing about where they are seen: the line nodes stay at
// the origin and carry their place in their points.
WorldLabel caption(Node* n, const std::string& text, glm::vec3 at) {
    return WorldLabel{n, text, at};
}

// Reads the block, changes one float and writes it back, so calls add up: "Story" gets
// _Brightness, _Noise and _Seed from three calls in a row.
void effect(platform::Renderer* r, const std::string& name, float value) {
    platform::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    block.SetFloat(name, value);
    r->SetPropertyBlock(block);
}

}  // namespace

void buildWorld(platform::Scene& scene, std::vector<WorldLabel>& labels) {
    Node* world = scene.createNode("World");
    // Row of blocks, one shader value each.
    const float y = 6.2f;
    // Cursor of the first row. Seven calls of next() place blocks from -16.2 to -2.1 and leave x
    // at 0.25.
    float x = -16.2f;
    const float step = 2.35f;
    auto next = [&] {
        // Returns the place before the step, so the first block stands at the starting x.
        const float v = x;
        x += step;
        return v;
    };
    {
        auto* r = sprite(world, "Plain", "block_armor", {next(), y, 0});
        labels.push_back(caption(r->node(), "plain"));
    }
    {
        auto* r = sprite(world, "Health", "block_armor", {next(), y, 0});
        effect(r, "_Health", 0.25f);
        labels.push_back(caption(r->node(), "_Health"));
    }
    {
        auto* r = sprite(world, "Energy", "block_battery", {next(), y, 0});
        effect(r, "_Energy", 0.55f);
        labels.push_back(caption(r->node(), "_Energy"));
    }
    {
        auto* r = sprite(world, "Disabled", "turret", {next(), y, 0});
        effect(r, "_Disabled", 1);
        // effect() writes floats only, so the colour needs a block of its own. It is read back
        // first to keep the _Disabled value just set.
        platform::MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        block.SetColor("_DisabledColor", {0.55f, 0.6f, 0.75f, 1});
        r->SetPropertyBlock(block);
        labels.push_back(caption(r->node(), "_Disabled"));
    }
    {
        auto* r = sprite(world, "Dissolve", "block_core", {next(), y, 0});
        effect(r, "_Dissolve", 0.45f);
        effect(r, "_Seed", 3);
        labels.push_back(caption(r->node(), "_Dissolve"));
    }
    {
        auto* r = sprite(world, "Highlight", "block_core", {next(), y, 0});
        effect(r, "_Highlight", 0.6f);
        labels.push_back(caption(r->node(), "_Highlight"));
    }
    {
        auto* r = sprite(world, "Damages", "enemy_ship", {next(), y, 0});
        // Holds only until the animator's first update; from then on the value runs between 0 and
        // 0.9.
        effect(r, "_Damages", 0.7f);
        auto* a = r->node()->addBehaviour<EffectAnimator>();
        a->property = "_Damages";
        a->base = 0.45f;
        a->amplitude = 0.45f;
        a->speed = 6;
        labels.push_back(caption(r->node(), "_Damages"));
    }
    {
        // The cursor no longer moves from here on. x - step is 0.25 - 2.35 = -2.1, right under
        // "Damages", and each larger multiple goes one column further left, down to -9.15 for
        // "Flipped".
        auto* r = sprite(world, "Story", "shuttle", {x - step, y - 3.0f, 0});
        effect(r, "_Brightness", 1.4f);
        effect(r, "_Noise", 0.45f);
        effect(r, "_Seed", 7);
        labels.push_back(caption(r->node(), "_Noise"));
    }
    {
        // A material copy: the tint lives on this renderer's own material only.
        auto* r = sprite(world, "Tinted", "shuttle", {x - 2 * step, y - 3.0f, 0});
        r->material().SetColor("_COLOR", {1, 0.6f, 0.3f, 1});
        r->node()->setLocalRotation(30);
        labels.push_back(caption(r->node(), "_COLOR"));
    }
    {
        auto* r = sprite(world, "Alpha", "coin", {x - 3 * step, y - 3.0f, 0}, 2.4f);
        r->color = {1, 1, 1, 0.5f};
        labels.push_back(caption(r->node(), "alpha 0.5"));
        auto* flipped = sprite(world, "Flipped", "enemy_ship", {x - 4 * step, y - 3.0f, 0});
        flipped->flipY = true;
        labels.push_back(caption(flipped->node(), "flipY"));
    }

    // Lines: a colour gradient, a width curve, an animated wire.
    {
        Node* n = world->createChild("GradientLine");
        auto* l = n->addBehaviour<platform::LineRenderer>();
        l->SetPositions(
            {{-16.5f, 1.6f, 0}, {-13.5f, 3.0f, 0}, {-10.5f, 1.2f, 0}, {-7.6f, 2.6f, 0}});
        l->startWidth = 0.35f;
        l->endWidth = 0.35f;
        l->colorGradient.keys = {
            {0, {1, 0.2f, 0.2f, 1}}, {0.5f, {1, 0.9f, 0.2f, 1}}, {1, {0.2f, 0.6f, 1, 1}}};
        labels.push_back(caption(n, "line: gradient", {-12, 3.6f, 0}));
    }
    {
        Node* n = world->createChild("CurveLine");
        auto* l = n->addBehaviour<platform::LineRenderer>();
        std::vector<glm::vec3> pts;
        // The inclusive bound gives 25 points, so t reaches exactly 1 and the line ends at x =
        // -7.5. Dividing by 24.0f avoids integer division. The sine covers 9 radians, about 1.4
        // waves, and keeps y between -1.9 and -0.5.
        for (int i = 0; i <= 24; ++i) {
            const float t = i / 24.0f;
            pts.push_back({-16.5f + 9 * t, -1.2f + 0.7f * std::sin(t * 9), 0});
        }
        l->SetPositions(pts);
        // Scales the whole curve: 0.05 at the ends comes to 0.03 and 1 in the middle to 0.6.
        l->widthMultiplier = 0.6f;
        l->widthCurve.keys = {{0, 0.05f}, {0.5f, 1}, {1, 0.05f}};
        l->startColor = {0.4f, 1, 0.6f, 1};
        l->endColor = {0.4f, 1, 0.6f, 0.3f};
        labels.push_back(caption(n, "line: width curve", {-12, 0.2f, 0}));
    }
    {
        Node* n = world->createChild("Wire");
        auto* l = n->addBehaviour<platform::LineRenderer>();
        l->SetPositions({{-16.5f, -3.4f, 0}, {-7.5f, -3.4f, 0}});
        l->startWidth = l->endWidth = 0.18f;
        l->startColor = l->endColor = {0.25f, 0.55f, 1, 1};
        // effect() takes any renderer, so it serves lines as well as sprites. The value is set
        // once and no EffectAnimator is attached here.
        effect(l, "_GlitchSpeed", 6);
        labels.push_back(caption(n, "wire: _GlitchSpeed", {-12, -2.6f, 0}));
    }

    // Particles: a fountain of dots and sparks from a texture sheet.
    {
        Node* n = world->createChild("Fountain");
        n->setLocalPosition({-9.5f, -5.4f, 0});
        auto* p = n->addBehaviour<platform::ParticleSystem>();
        p->sprite = platform::SpriteLibrary::instance().get("dot");
        p->rateOverTime = 60;
        p->startLifetime = {1.2f, 1.8f};
        p->startSpeed = {2.5f, 4.0f};
        p->startSize = {0.25f, 0.5f};
        p->gravityModifier = 0.35f;
        p->startColor = {0.5f, 0.85f, 1, 1};
        // Blends from startColor to endColor, whose alpha is 0, so the dots fade out instead of
        // vanishing at once.
        p->colorOverLifetime = true;
        p->endColor = {1, 0.4f, 0.8f, 0};
        p->randomSeed = 11;
        // Runs the emitter ahead, after all its settings, since they shape the particles made
        // here. Two seconds exceed the longest lifetime of 1.8, so the fountain starts out full,
        // with roughly 60 * 1.5 = 90 dots. The fixed seed keeps the picture repeatable.
        p->Simulate(2.0f);
        labels.push_back(caption(n, "particles", {-13.0f, -5.4f, 0}));
        // A child of the fountain with no position of its own, so the sparks rise from the same
        // spot.
        Node* c = n->createChild("Sparks");
        auto* s = c->addBehaviour<platform::ParticleSystem>();
        s->sprite = platform::SpriteLibrary::instance().get("spark_sheet");
        s->sheetTilesX = 4;
        s->rateOverTime = 25;
        s->startLifetime = {0.8f, 1.2f};
        s->startSpeed = {1.5f, 2.5f};
        s->startSize = {0.4f, 0.6f};
        s->startColor = {1, 0.85f, 0.3f, 1};
        s->shapeRadius = 0.5f;
        s->randomSeed = 5;
        // Again longer than the longest lifetime, here 1.2.
        s->Simulate(1.5f);
    }
}

}  // namespace scenes::demo
