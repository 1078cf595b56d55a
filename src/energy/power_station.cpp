#include "energy/power_station.h"

#include <algorithm>

#include "energy/energy_manager.h"

PowerStation::~PowerStation() {
    std::erase(EnergyManager::powerStations, this);
    EnergyManager::NetworkChanged();
}

void PowerStation::start() {
    PowerNode::start();
    EnergyManager::powerStations.push_back(this);
    EnergyManager::NetworkChanged();
}

void PowerStation::Generate() {
    // Nothing caps it here: until the step's last pass a station may hold more than its maximum.
    SetEnergy(Energy() + energyPerSecond * EnergyManager::EnergyTimeStep);
}

void PowerStation::DissolveExcessEnergy() {
    SetEnergy(std::min(Energy(), maxEnergy));
}
