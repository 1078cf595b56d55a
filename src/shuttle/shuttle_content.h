#pragma once
// The shuttle's authored values, read from content/shuttle/shuttle.json: the pickup
// distances, armour, ghost and respawn times, and a bare body (flight, health, one gun) that
// the fitted build's hull and guns replace; a scene without an item archive flies the bare one.

#include <string>
#include <vector>

#include "combat/damage_types.h"

namespace shuttle {

struct ShuttleGunContent {
    float shotPerSec = 5;
    std::vector<float> damage = std::vector<float>(kDamageTypeCount, 0.0f);
    float bulletSpeed = 14;
    float bulletLifeSpan = 1.2f;
};

struct ShuttleContent {
    std::string sprite = "shuttle";
    float health = 100;
    float armor = 0;
    float maxSpeed = 5;
    float angularSpeed = 240;
    float acceleration = 8;
    float collectDistance = 4;
    float magnetDistance = 4;
    /// Seconds the ghost button makes the shuttle a ghost, and before it can be pressed again.
    float ghostButtonTime = 5;
    float ghostRecoverTime = 10;
    float respawnTime = 1;
    float deathGhostTime = 15;
    ShuttleGunContent gun;
};

/// Reads shuttle/shuttle.json under the content folder. Problems are added to errors as
/// "shuttle.json:LINE: message"; the defaults stay for what could not be read.
ShuttleContent loadShuttleContent(const std::string& contentDirectory,
                                  std::vector<std::string>& errors);
/// The same from the file's text.
ShuttleContent parseShuttleContent(const std::string& text, std::vector<std::string>& errors);

}  // namespace shuttle
