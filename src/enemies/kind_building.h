#pragma once
// Pieces shared by the readers of the enemy kinds: colours, guns and their projectile
// templates, and the values every kind's entry names.

#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cruiser/catalog/block_effects.h"
#include "cruiser/catalog/entry_reader.h"
#include "platform/clone.h"

namespace enemy_content {

/// Enemy sprites are drawn below and their shots above the ships.
inline constexpr int kShipSorting = 15;
inline constexpr int kShotSorting = 16;

struct GunValues {
    std::vector<float> damage;
    float shotsPerSec = 1;
    float lifeSpan = 1;
    float speed = 6;
    /// The effect of effects.json its shots leave where they end; empty for none.
    std::string explosion;
};

std::optional<glm::vec4> readColor(catalog::EntryReader& r, std::string_view key);

/// What every flying kind names: its place in the kinds' order, its look and its flight.
struct FlightValues {
    std::string name;
    std::string sprite;
    glm::vec4 color{1, 1, 1, 1};
    glm::vec4 shotColor{1, 1, 1, 1};
    float size = 1;
    float speed = 1;
    float acceleration = 1;
    float rotationSpeed = 90;
    bool nonStop = false;
    float preferableDistance = 5;
};

/// "name" (which must be expectedName), "sprite" (a known shape), "color", "shotColor",
/// "size", "speed", "acceleration", "rotationSpeed", "move" (DotStop or NonStop) and
/// "preferableDistance"; nothing when one is missing or wrong (the problem goes to r).
std::optional<FlightValues> readFlight(catalog::EntryReader& r, std::string_view expectedName);

/// One gun object: "damage" [5], "shotsPerSec", "lifeSpan", "speed" and an optional
/// "explosion" naming an effect; the problem goes to r under key.
std::optional<GunValues> readGun(catalog::EntryReader& r, std::string_view key,
                                 const nlohmann::json& gun, const catalog::BlockEffects& effects);

/// The "guns" array; with allowNone an empty array is fine (ships that never fire).
bool readGuns(catalog::EntryReader& r, std::vector<GunValues>& guns, bool allowNone,
              const catalog::BlockEffects& effects);

/// An enemy projectile: a bullet, or a homing rocket, of the gun's speed and damage.
std::shared_ptr<platform::Template> makeShot(const GunValues& gun, bool rocket, glm::vec4 color,
                                             float size, const catalog::BlockEffects& effects);

}  // namespace enemy_content
