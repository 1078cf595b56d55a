#pragma once
// The turret part of a block entry (kind "Turret"): its gun, turning limits, energy per shot
// and projectile, read from the entry and built onto the block's template as a turning child
// with its barrels, muzzle and pooled projectile.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "cruiser/catalog/shot_explosions.h"
#include "help/help_numbers.h"

namespace platform {
class Node;
class Template;
}  // namespace platform

namespace catalog {

class EntryReader;

/// The physics layer of the cruiser's blocks.
inline constexpr const char* kCruiserLayer = "Cruiser";

enum class ProjectileKind { Bullet, Rocket, WaveBullet, LaserShot, Beam };

struct ProjectileValues {
    ProjectileKind kind = ProjectileKind::Bullet;
    std::string sprite;
    /// Collider radius of flying kinds, world units.
    float radius = 0.1f;
    float speed = 0;
    float lifeSpan = 1;
    /// Beam width of lasers and heal beams.
    float width = 0.05f;
    glm::vec4 color{1, 1, 1, 1};
    /// Rocket steering, radians per second.
    float turnRate = 1;
    /// Targets a wave passes through.
    int maxTargets = 4;
    /// Parts a laser pulse deals its damage in.
    int damageParts = 1;
    /// The effect of effects.json it leaves where its flight ends; empty for none.
    std::string explosion;
    /// That effect, built for the player's shots, and the numbers a help text may name of it.
    ShotExplosion explosionLook;
    SimpleHelp::HelpNumbers explosionNumbers;
};

struct TurretValues {
    bool heals = false;
    /// The turning head's sprite.
    std::string head;
    float energyPerShot = 0;
    std::vector<float> damage;
    float range = 0;
    float minAngle = 0;
    float maxAngle = 0;
    float rotationSpeed = 0;
    float shotPerSec = 0;
    int barrels = 1;
    ProjectileValues projectile;
};

/// Reads the turret fields of an entry ("gun", "head", "energyPerShot", "damage", "range",
/// "minAngle", "maxAngle", "rotationSpeed", "shotPerSec", "barrels", "projectile"). A
/// projectile's "explosion" names an effect of effects.
void readTurret(EntryReader& r, TurretValues& v, const BlockEffects& effects);

/// Projectiles a turret keeps in its pool; 0 for beams.
int turretPoolSize(const TurretValues& v);

/// The turret's numbers its help text may name.
void addTurretHelpNumbers(const TurretValues& v, SimpleHelp::HelpNumbers& values);

/// Puts the turret on a block template's root: a "Turret" child at the footprint's centre
/// with the gun, its head sprite, barrel ends, muzzle and the projectile template of its kind.
void addTurret(platform::Node& root, const TurretValues& v, glm::vec2 footprintCentre,
               glm::vec2 cellSize, const std::string& helpText);

/// The player's shots pass through the player's own cruiser and through each other. Layers are
/// shared by every scene, so the scene that has a cruiser calls this once when it is built.
void letPlayerShotsPassTheCruiser();

}  // namespace catalog
