#pragma once
// A growing, fading wave that passes through what it overlaps, damaging a limited number of
// targets and losing part of its damage with each.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "combat/projectiles/bullet.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_renderer.h"

/// What a wave adds to a projectile's definition.
struct WaveBulletDef {
    /// Growth of the x and y scale per second.
    float sizeOverTime = 0.5f;
    /// Percent of the current damage lost after each target (0-100).
    float damageLosePercentPerHit = 35;
    int maxTargets = 4;
    /// End the flight when a further target is touched.
    bool dieInstantlyOnTargetOverflow = false;
    bool hasTransparencyGradient = true;
    float gradientStartTime = 0;
    float lifeTime = 1.5f;
    glm::vec4 ColorAddOnHit{1, 1, 1, 1};
    float HitColorDuration = 0.1f;
};

struct WaveBulletState {
    int currentTargetCount = 0;
    glm::vec3 startScale{1, 1, 1};
    /// The first sprite renderer among the children, taken at creation.
    platform::Ref<platform::SpriteRenderer> sprr;
    bool started = false;
    float initTime = 0;
    glm::vec4 targetColor{0, 0, 0, 0};
    glm::vec4 CurrentAdd{0, 0, 0, 0};
    glm::vec4 startCol{0, 0, 0, 0};
    // The damage at launch: the wave wears down a copy of it and gets it back when it lands
    // in the pool, so a gun that leaves the projectile its own damage does not see it shrink
    // from shot to shot.
    std::vector<float> launchDamage;
    // The colliders already damaged in this flight. The physics layer restarts the overlaps of
    // a body whose scale changes, which a growing wave does every step; without this list it
    // would hit the same target again at each step.
    std::vector<platform::Ref<platform::Collider>> damaged;
    std::vector<platform::RaycastHit2D> hits;
};

class WaveBullet : public platform::Cloneable<WaveBullet, Bullet> {
  public:
    std::string_view typeName() const override { return "WaveBullet"; }

    WaveBulletDef waveDef;
    platform::Fresh<WaveBulletState> waveState;

    using Bullet::Init;
    void Init(float lifeSpan, glm::vec2 addSpeed, float baseSpeed) override;
    /// A wave works by overlaps, not contacts.
    void OnCollisionEnter2D(const platform::Collision& /*collision*/) override {}

    void awake() override { creationStep(); }
    void fixedUpdate() override;
    void onTriggerEnter(platform::Collider& other) override;

  protected:
    void FlightEnded() override;

  private:
    void creationStep();
    glm::vec2 closestPointOf(platform::Collider& other);
};
