#pragma once
// A short beam pulse drawn from its barrel along the barrel's facing. It reaches a little past
// what it hits and deals its damage in timed parts while it lasts.

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "combat/projectiles/bullet.h"
#include "platform/physics/physics2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"

/// What a laser pulse adds to a projectile's definition.
struct LaserShotDef {
    /// Beam width by seconds since the pulse started.
    platform::Curve LaserWidthOverTime;
    /// The beam: two points in the pulse's local space.
    platform::Ref<platform::LineRenderer> laserRend;
    /// Width at which the end spark is fully opaque.
    float maxWidth = 0.1f;
    int DamageIterations = 1;
    /// Only y - x is used: the span over which the parts are dealt.
    glm::vec2 timeBorders{0, 1};
    /// The end spark.
    platform::Ref<platform::Node> laserEnd;
    bool changeEndAlpha = true;
    /// What the beam hits.
    std::uint32_t lmask = platform::Layers::kAllLayers;
    float Z_pos = 0;
    float PenetrationDepth = 0.2f;
    /// Random variation of the penetration, percent (0-100).
    float PenetrationRandomnessPercent = 50;
};

struct LaserShotState {
    /// The barrel the beam starts from; set by the gun per shot.
    platform::Ref<platform::Node> source;
    /// The spark's sprite, taken at creation.
    platform::Ref<platform::SpriteRenderer> laserEndSprite;
    float StartTime = 0;
    platform::RaycastHit2D laserHit;
    float currentPenetration = 0;
    bool Miss = true;
    int currentIteration = 0;
    std::vector<float> part;
};

class LaserShot : public platform::Cloneable<LaserShot, Bullet> {
  public:
    std::string_view typeName() const override { return "LaserShot"; }

    LaserShotDef laserDef;
    platform::Fresh<LaserShotState> laserState;

    /// Beam length when it hits nothing, and the reach of its ray.
    static constexpr float kMissLength = 200;
    static constexpr float kRayLength = 250;

    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;
    void remapReferences(const platform::CloneMap& map) override;

  private:
    void processHit(const platform::Node& from);
    void dealPart();
    void setBeamEnd(glm::vec2 worldEnd);
};
