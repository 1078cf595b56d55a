#pragma once
// Shifts the visible particles of a background by the movement of a tracked node, each by a
// share that falls with its depth: near particles move along fully, far ones stay.

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/render/particle_system.h"

class ParticleParallax : public platform::Cloneable<ParticleParallax> {
  public:
    std::string_view typeName() const override { return "ParticleParallax"; }

    enum class DeltaCountingTypes : std::int32_t {
        originObjMovement = 0,
        particleParentMovement = 1
    };
    enum class ParallaxMovementTypes : std::int32_t {
        Free = 0,
        OnlyY = 1,
        OnlyX = 2,
        Disabled = 3
    };
    enum class ParallaxZSource : std::int32_t { RealZ = 0, LifeTime = 1, Size = 2 };

    platform::Ref<platform::Node> particleParent;
    platform::Ref<platform::Node> origin;
    DeltaCountingTypes deltaCounting = DeltaCountingTypes::particleParentMovement;
    /// Depth at which particles move fully (x) and at which they stay (y).
    glm::vec2 zRange{0, 10};
    ParallaxMovementTypes moveType = ParallaxMovementTypes::Free;
    ParallaxZSource zSource = ParallaxZSource::RealZ;
    std::vector<platform::Ref<platform::ParticleSystem>> partSys;
    glm::vec2 lastPos{0, 0};
    glm::vec2 delta{0, 0};

    void start() override;
    void lateUpdate() override;

  private:
    std::vector<platform::Particle> buffer_;
    platform::Node* tracked() const;
};
