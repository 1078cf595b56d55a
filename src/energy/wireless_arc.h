#pragma once
// The arc a junction box shows towards a wireless receiver that got energy. The box aims it and
// switches its node on and off; drawing the arc is the arc's own business.

#include <glm/vec3.hpp>

#include "platform/behaviour.h"

class WirelessArc : public platform::Cloneable<WirelessArc> {
  public:
    std::string_view typeName() const override { return "WirelessArc"; }

    /// z of every point of the arc.
    float ZPos = 0;
    glm::vec3 Source{0, 0, 0};
    glm::vec3 Target{0, 0, 0};
};
