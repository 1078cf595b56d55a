/*
 * Emits, moves, ages and draws a pool of particles. Each update passes the frame time to step,
 * which emits what the rate owes, integrates the motion and drops expired particles; Simulate
 * drives the same step by hand. Emission takes its random values from one seeded generator, so the
 * order of the draws decides what each particle looks like. Drawing copies ready-scaled sprites
 * where it can and otherwise collects quads that are flushed together at the end.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/node.h"
#include "platform/render/render_context.h"
#include "platform/render/visual_state.h"

namespace platform {

void ParticleSystem::awake() {
    if (playOnAwake) Play(false);
}

// Particles still in flight keep moving after Stop; a stopped system with none left is skipped.
void ParticleSystem::update() {
    if (!particles_.empty() || playing_) step(engine().time().deltaTime());
}

std::vector<ParticleSystem*> ParticleSystem::withChildrenList(bool withChildren) {
    std::vector<ParticleSystem*> list;
    if (withChildren) {
        node()->getBehavioursInChildren(list, true);
    } else {
        list.push_back(this);
    }
    return list;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : withChildrenList(withChildren)) p->playing_ = true;
}

// Only the emission by rate ends here; living particles run out their lifetimes in step, while
// Clear removes them at once and leaves playing_ alone.
void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* p : withChildrenList(withChildren)) p->playing_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : withChildrenList(withChildren)) p->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    emit(count, nullptr);
}

void ParticleSystem::Emit(glm::vec3 position, int count) {
    emit(count, &position);
}

// Age runs from 0 at birth to 1 at death, and a zero lifetime counts as fully aged. With 1 of 4
// seconds remaining age is 0.75, so an endSizeMultiplier of 0 leaves a quarter of startSize.
float ParticleSystem::GetCurrentSize(const Particle& p) const {
    const float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
    return p.startSize * (1 + (endSizeMultiplier - 1) * age);
}

glm::vec4 ParticleSystem::GetCurrentColor(const Particle& p) const {
    const float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
    return colorOverLifetime ? p.startColor + (endColor - p.startColor) * age : p.startColor;
}

// Seeding waits for the first emission, so randomSeed can be set until then. Particles beyond
// maxParticles are dropped, not queued.
void ParticleSystem::emit(int count, const glm::vec3* at) {
    if (!seeded_) {
        random_.setSeed(randomSeed);
        seeded_ = true;
    }
    // Without worldSpace positions are kept relative to the node, and draw adds the node's
    // position.
    const glm::vec3 origin = worldSpace && node() ? node()->position() : glm::vec3(0);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        const glm::vec2 dir2 = random_.insideUnitCircle();
        const float len = std::sqrt(dir2.x * dir2.x + dir2.y * dir2.y);
        // The same random point gives both the starting offset and the direction, so particles fly
        // outward from the centre; a point almost at the centre has no usable direction and goes
        // up.
        const glm::vec2 dir = len > 1e-4f ? dir2 / len : glm::vec2(0, 1);
        p.position = at ? *at : origin + glm::vec3(dir2 * shapeRadius, 0);
        p.velocity = glm::vec3(dir * random_.Range(startSpeed.min, startSpeed.max), 0);
        p.startLifetime = p.remainingLifetime = random_.Range(startLifetime.min, startLifetime.max);
        p.startSize = random_.Range(startSize.min, startSize.max);
        p.rotation = random_.Range(startRotation.min, startRotation.max);
        p.startColor = startColor;
        p.randomSeed = random_.nextUInt();
        // A negative minimum means no fixed frame is drawn from the generator.
        if (sheetFrameOverTime.min >= 0) {
            p.sheetFrame = random_.Range(sheetFrameOverTime.min,
                                         std::max(sheetFrameOverTime.min, sheetFrameOverTime.max));
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::step(float dt) {
    if (dt <= 0) return;
    time_ += dt;
    if (playing_) {
        if (!loop && time_ > duration) {
            playing_ = false;
        } else {
            emitDebt_ += rateOverTime * dt;
            // The fraction is carried over so that low rates still emit: a rate of 10 with dt 0.25
            // owes 2.5, emits 2 and keeps 0.5, and the next step emits 3.
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            if (n > 0) Emit(n);
        }
    }
    const glm::vec3 gravity{0, -9.81f * gravityModifier, 0};
    // Particles emitted just above are also aged and moved by the full dt. Velocity changes before
    // position, so the step length slightly affects the path.
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // The survivors keep their order, and with it the order in which draw visits them.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0; }),
                     particles_.end());
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
    for (ParticleSystem* p : withChildrenList(withChildren)) {
        if (restart) {
            p->particles_.clear();
            p->time_ = 0;
            p->emitDebt_ = 0;
            // Makes the next emission seed the generator again, so a restarted simulation does not
            // carry on the old random sequence.
            p->seeded_ = false;
        }
        p->playing_ = true;
        if (fixedTimeStep) {
            // The lower bound keeps the loop advancing even when the fixed step is zero. The last
            // step takes the remainder: 0.05 seconds at 0.02 runs as 0.02, 0.02 and 0.01.
            const float stepLength = std::max(1e-4f, engine().time().fixedDeltaTime());
            float left = t;
            while (left > 1e-6f) {
                const float dt = std::min(stepLength, left);
                p->step(dt);
                left -= dt;
            }
        } else {
            p->step(t);
        }
    }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.assign(particles_.begin(), particles_.end());
    return static_cast<int>(particles_.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
    // The count is clamped to between zero and the size of the list, so the range below stays
    // inside it.
    const std::size_t n = std::min(particles.size(), static_cast<std::size_t>(std::max(0, count)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    const VisualState vs = visualStateOf(*node());
    const Look look = lookOf(*this, glm::vec4(glm::vec3(vs.tint), vs.alpha));
    const glm::vec3 offset = worldSpace ? glm::vec3(0) : node()->position();
    const int tiles = std::max(1, sheetTilesX) * std::max(1, sheetTilesY);
    int lastSide = -1;
    SDL_Texture* lastTexture = nullptr;
    std::shared_ptr<const PixelImage> lastImage;
    for (const Particle& p : particles_) {
        const float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
        glm::vec4 c =
            colorOverLifetime ? p.startColor + (endColor - p.startColor) * age : p.startColor;
        c *= look.color;
        // Half the size, because the quad's axes reach from the centre to an edge; the scaled copy
        // doubles it again.
        const float size = p.startSize * (1 + (endSizeMultiplier - 1) * age) * 0.5f;
        // A plain copy cannot rotate or pick a tile, so this path needs an unrotated particle, an
        // unrotated camera and a one-tile sheet.
        if (sprite && tiles == 1 && p.rotation == 0 && ctx.cameraSin == 0) {
            // Upright particles copy from a copy of the sprite at their size.
            const SDL_FPoint centre = ctx.worldToPixel(p.position + offset);
            const int side =
                std::max(1, static_cast<int>(std::lround(size * 2 * ctx.pixelsPerUnit)));
            if (side != lastSide) {
                // Neighbours mostly share a size: look the copy up once per run of them.
                lastSide = side;
                lastTexture = ctx.direct ? nullptr : ctx.textures->scaled(*sprite, side, side);
                lastImage = ctx.direct ? ctx.textures->scaledImage(*sprite, side, side) : nullptr;
            }
            // With neither a texture nor an image to copy, the particle falls through to the quad
            // below.
            if (lastTexture || lastImage) {
                const SDL_Color sc = toSdlColor(c);
                if (sc.a == 0) continue;
                ctx.copyImage(lastTexture, lastImage,
                              static_cast<int>(std::lround(centre.x - side * 0.5f)),
                              static_cast<int>(std::lround(centre.y - side * 0.5f)), sc);
                continue;
            }
        }
        const float rad = glm::radians(p.rotation);
        const glm::vec3 ax{std::cos(rad) * size, std::sin(rad) * size, 0};
        const glm::vec3 ay{-ax.y, ax.x, 0};
        const glm::vec3 centre = p.position + offset;
        glm::vec4 uv{0, 0, 1, 1};
        if (sprite && tiles > 1) {
            // A frame fixed at emission is a fraction of the sheet: 0.5 of 16 tiles is tile 8, and
            // the minimum keeps 1.0 on the last tile. Otherwise age picks it, wrapping for each
            // cycle: age 0.75 with 2 cycles gives 24 % 16 = 8.
            const int frame =
                p.sheetFrame >= 0
                    ? std::min(tiles - 1, static_cast<int>(p.sheetFrame * tiles))
                    : std::min(tiles - 1, static_cast<int>(age * sheetCycles * tiles) % tiles);
            const float tw = 1.0f / std::max(1, sheetTilesX), th = 1.0f / std::max(1, sheetTilesY);
            // Tiles are numbered row by row: on a sheet 4 wide, frame 5 is column 1, row 1, so u
            // runs from 0.25 to 0.5.
            const int fx = frame % std::max(1, sheetTilesX), fy = frame / std::max(1, sheetTilesX);
            uv = {fx * tw, fy * th, (fx + 1) * tw, (fy + 1) * th};
        }
        ctx.pushQuad({ctx.worldToPixel(centre - ax - ay), ctx.worldToPixel(centre - ax + ay),
                      ctx.worldToPixel(centre + ax + ay), ctx.worldToPixel(centre + ax - ay)},
                     uv, toSdlColor(c));
    }
    ctx.flush(sprite ? ctx.textures->get(*sprite) : nullptr);
}

}  // namespace platform
