#pragma once
// A node that generates energy each step; whatever exceeds its capacity after the step is lost.

#include "energy/power_node.h"

class PowerStation : public platform::Cloneable<PowerStation, PowerNode> {
  public:
    std::string_view typeName() const override { return "PowerStation"; }
    ~PowerStation() override;

    float energyPerSecond = 5;

    void start() override;
    void Generate();
    void DissolveExcessEnergy();
};
