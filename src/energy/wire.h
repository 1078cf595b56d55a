#pragma once
// The behaviour on a wire's scene object: its kind, its rate and its connection.

#include <memory>
#include <string>

#include "platform/behaviour.h"

class WireConnection;

class Wire : public platform::Cloneable<Wire> {
  public:
    std::string_view typeName() const override { return "Wire"; }

    /// Help text of the wire kind.
    std::string description;
    /// Build item of the wire kind (sell price, saved layout).
    int WireBlockID = 0;
    std::shared_ptr<WireConnection> thisConnection;
    /// Authored rate of the wire kind.
    int nrgPerSec = 0;

    int energyPerSec() const { return nrgPerSec; }
    /// Also sets the connection's rate.
    void SetEnergyPerSec(int value);

    void remapReferences(const platform::CloneMap& map) override;
};
