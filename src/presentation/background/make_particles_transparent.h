#pragma once
// Fades every live particle of a system to transparent over a time, in 20 steps.

#include <glm/vec4.hpp>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/render/particle_system.h"
#include "platform/task.h"

class MakeParticlesTransparent : public platform::Cloneable<MakeParticlesTransparent> {
  public:
    std::string_view typeName() const override { return "MakeParticlesTransparent"; }

    float effectTime = 1;
    platform::Ref<platform::ParticleSystem> particles;
    std::vector<platform::Particle> prtcls;
    std::vector<glm::vec4> startColors;
    int number = 0;
    float startTime = 0;

    static constexpr int kSteps = 20;

    void MakeTransparent();

  private:
    platform::Task fade();
};
