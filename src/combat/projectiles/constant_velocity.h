#pragma once
// Moves its node at a fixed velocity after every frame's updates (effects that drift).

#include <glm/vec2.hpp>

#include "platform/clone.h"

class ConstantVelocity : public platform::Cloneable<ConstantVelocity> {
  public:
    std::string_view typeName() const override { return "ConstantVelocity"; }

    glm::vec2 velocity{0, 0};

    void lateUpdate() override;
};
