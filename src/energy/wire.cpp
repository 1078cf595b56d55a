#include "energy/wire.h"

#include "energy/energy_manager.h"
#include "energy/wire_connection.h"

void Wire::SetEnergyPerSec(int value) {
    nrgPerSec = value;
    if (thisConnection) thisConnection->energyPerSec = static_cast<float>(value);
    EnergyManager::NetworkChanged();
}

void Wire::remapReferences(const platform::CloneMap& /*map*/) {
    // A copied wire object is not yet part of any connection.
    thisConnection.reset();
}
