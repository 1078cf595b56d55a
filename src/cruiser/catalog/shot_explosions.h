#pragma once
// What a projectile leaves where its flight ends, built from a named effect of
// content/effects/effects.json: a burst of sparks, a damage field or a lightning blast. Each
// projectile keeps one instance of it and shows it again at every end of flight.

#include <memory>
#include <string_view>

#include "cruiser/catalog/block_effects.h"
#include "help/help_numbers.h"
#include "platform/clone.h"

namespace catalog {

struct ShotExplosion {
    /// Null when no effect is named.
    std::shared_ptr<platform::Template> look;
    /// Seconds it stays shown after each end of flight.
    float duration = 0.25f;
};

/// True when the name is a sparks, field or lightning entry.
bool isShotExplosion(const BlockEffects& effects, std::string_view name);

/// The named effect as a projectile's explosion; an unknown name gives none. A field's trigger
/// sits on the physics layer of the shots of the side that fired, so that it hurts what those
/// shots hit and passes through what they pass through.
ShotExplosion makeShotExplosion(const BlockEffects& effects, std::string_view name,
                                std::string_view shotLayer);

/// The effect's numbers a help text may name: {blastRadius} and {blastTime} for fields and
/// lightnings, {blastDamage} (per second, all types together) or {blastPercent} for fields,
/// {disableTime} for lightnings.
void addExplosionHelpNumbers(const BlockEffects& effects, std::string_view name,
                             SimpleHelp::HelpNumbers& values);

}  // namespace catalog
