#pragma once
// Depth for flat backgrounds: layered objects (and their particles) shift against a moving UI
// anchor, nearer layers more than farther ones, and now and then a meteor crosses.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/render/particle_system.h"

namespace platform {
class RectTransform;
class Template;
}  // namespace platform

class FakePerspective : public platform::Cloneable<FakePerspective> {
  public:
    std::string_view typeName() const override { return "FakePerspective"; }

    enum class Filters : std::int32_t { OnlySprites = 0, OnlyImages = 1, All = 2 };

    platform::Ref<platform::Node> worldParent;
    bool onlyFirstGenChildren = false;
    /// Overrides onlyFirstGenChildren.
    bool onlyLastGenChildren = false;
    std::vector<platform::Ref<platform::Node>> allObjects;
    /// Meteors alive now.
    std::vector<platform::Ref<platform::Node>> temporaryObjects;
    std::vector<platform::Ref<platform::ParticleSystem>> partSys;
    Filters ObjectFilter = Filters::OnlySprites;
    bool WorkWithParticles = false;
    float zWeight = 1;
    float particlesMulti = 5;
    bool forceParticlesToWorldSpace = false;
    platform::Ref<platform::RectTransform> attachTo;
    glm::vec2 lastPos{0, 0};
    /// Each carries a ConstantVelocity.
    std::vector<std::shared_ptr<const platform::Template>> meteorPrefabs;
    /// Two corners of the box where meteors appear.
    std::vector<glm::vec3> randomBetween2Positions;
    float meteorChancePerSec = 0.1f;

    /// Seconds a meteor lives.
    static constexpr float kMeteorSeconds = 10;

    /// Shifts every layer, meteor and particle by an anchor movement.
    void Shift(glm::vec2 d);
    /// Creates one meteor now.
    platform::Node* SpawnMeteor();

    void start() override;
    void lateUpdate() override;
    void fixedUpdate() override;

  private:
    std::vector<platform::Particle> buffer_;
    void collect();
};
