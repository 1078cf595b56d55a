#pragma once
// A particle system: emission over time and on demand, simulation (also with children and in
// fixed steps, as the background effects are stepped), live particles readable and writable,
// colour and size over the lifetime, and frames from a texture sheet.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/random.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace platform {

struct Particle {
    glm::vec3 position{0, 0, 0};
    glm::vec3 velocity{0, 0, 0};
    float rotation = 0;  // degrees
    float angularVelocity = 0;
    float startSize = 0.1f;
    glm::vec4 startColor{1, 1, 1, 1};
    float startLifetime = 1;
    float remainingLifetime = 1;
    std::uint32_t randomSeed = 0;
    /// Texture-sheet frame as a fraction of the frames, fixed at emission; below zero the
    /// frames run over the lifetime.
    float sheetFrame = -1;
};

/// A value drawn uniformly between min and max for each particle.
struct MinMax {
    float min = 1;
    float max = 1;
};

class ParticleSystem : public Cloneable<ParticleSystem, Renderer> {
  public:
    std::string_view typeName() const override { return "ParticleSystem"; }

    // --- main -----------------------------------------------------------------------
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    MinMax startLifetime{1, 1};
    MinMax startSpeed{1, 1};
    MinMax startSize{0.1f, 0.1f};
    MinMax startRotation{0, 0};
    glm::vec4 startColor{1, 1, 1, 1};
    float gravityModifier = 0;
    int maxParticles = 1000;
    /// World: particles stay where they were emitted; local: they move with the node.
    bool worldSpace = true;
    std::uint32_t randomSeed = 1;
    // --- emission and shape -----------------------------------------------------------
    float rateOverTime = 10;
    float shapeRadius = 0;  // emitted inside a circle of this radius, moving outwards
    // --- over the lifetime ------------------------------------------------------------
    glm::vec4 endColor{1, 1, 1, 0};
    bool colorOverLifetime = false;
    float endSizeMultiplier = 1;
    // --- texture sheet ----------------------------------------------------------------
    std::shared_ptr<const Sprite> sprite;  // null: plain squares
    int sheetTilesX = 1;
    int sheetTilesY = 1;
    float sheetCycles = 1;
    /// A constant frame between min and max (fractions of the frames) for each new particle;
    /// below zero the frames run over the lifetime, sheetCycles times.
    MinMax sheetFrameOverTime{-1, -1};

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    void Emit(int count);
    /// Emits count particles at a position (world, or local without worldSpace) instead of
    /// inside the shape.
    void Emit(glm::vec3 position, int count);
    /// Size and colour of a live particle now (over-lifetime changes applied).
    float GetCurrentSize(const Particle& p) const;
    glm::vec4 GetCurrentColor(const Particle& p) const;
    /// Advances by t seconds; restart first clears and rewinds; fixedTimeStep advances in
    /// steps of the physics step length.
    void Simulate(float t, bool withChildren = true, bool restart = true,
                  bool fixedTimeStep = true);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Copies the live particles into out; returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    /// Replaces the live particles by the first count of these.
    void SetParticles(const std::vector<Particle>& particles, int count);
    float time() const { return time_; }

    void awake() override;
    void update() override;
    bool visible() const override { return !particles_.empty(); }
    void draw(RenderContext& context) override;

  private:
    void step(float dt);
    void emit(int count, const glm::vec3* at);
    std::vector<ParticleSystem*> withChildrenList(bool withChildren);

    std::vector<Particle> particles_;
    Random random_{1};
    bool seeded_ = false;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
};

}  // namespace platform
