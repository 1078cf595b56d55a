#pragma once
// The named effects of content/effects/effects.json: the sparks a block leaves when it dies,
// the tint a battery takes as it fills, the arcs a junction box sends to its receivers, and
// what a projectile leaves where its flight ends (sparks, a damage field or a lightning blast).
// Block entries name them ("deathEffect", "tint", "arc"), projectiles of turrets and enemy
// guns name theirs as "explosion".

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common_grid.h"
#include "platform/clone.h"

namespace platform {
class ParticleSystem;
}  // namespace platform

namespace catalog {

/// A one-off burst of particles. Speeds, sizes and the radius are for a 1-cell block and
/// grow with the longer side of the footprint.
struct SparksEffect {
    std::string sprite = "dot";
    float duration = 0.15f;
    float rate = 240;
    glm::vec2 life{0.35f, 0.8f};
    glm::vec2 speed{1.5f, 4.5f};
    glm::vec2 size{0.12f, 0.3f};
    float radius = 0.3f;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 0};
    float endSizeMultiplier = 1;
    int sortingOrder = 40;
};

/// Colour of a battery's sprite from empty to full.
struct TintEffect {
    glm::vec4 empty{1, 1, 1, 1};
    glm::vec4 full{1, 0, 0, 1};
};

/// The lightning strands of a junction box's wireless feed.
struct ArcEffect {
    int lines = 2;
    float startWidth = 0.05f;
    float endWidth = 0.02f;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};
};

/// An area that hurts what stays inside it for a while.
struct FieldEffect {
    float radius = 0.8f;
    /// Damage per second by type, when percent is not set.
    std::vector<float> damage = std::vector<float>(5, 0.0f);
    /// Share of maximum health drained per second, in percent; used instead of damage when set.
    std::optional<float> percent;
    /// Seconds the field stays.
    float lifeTime = 1;
    std::string sprite = "field_disc";
    glm::vec4 color{1, 1, 1, 0.5f};
    /// Share of the disc's alpha that pulses, 0..1.
    float pulse = 0.3f;
    /// A sparks effect shown with the field; empty for none.
    std::string sparks;
};

/// A blast that switches off the energy nodes of the cruiser's blocks around it.
struct LightningEffect {
    float radius = 1.5f;
    float disableTime = 1.2f;
    float disableStartOffset = 0.1f;
    /// Seconds the blast is shown; longer than disableStartOffset, or it would be gone first.
    float lifeTime = 0.5f;
    /// Arcs drawn from the centre to the rim.
    int arcs = 4;
    float width = 0.05f;
    glm::vec4 color{0.7f, 0.9f, 1, 1};
    /// The sparks effect of the blast's glow.
    std::string sparks;
};

struct BlockEffects {
    std::map<std::string, SparksEffect, std::less<>> sparks;
    std::map<std::string, TintEffect, std::less<>> tints;
    std::map<std::string, ArcEffect, std::less<>> arcs;
    std::map<std::string, FieldEffect, std::less<>> fields;
    std::map<std::string, LightningEffect, std::less<>> lightnings;
};

/// effects.json is {"sparks": [...], "tints": [...], "arcs": [...], "fields": [...],
/// "lightnings": [...]}, every entry with its "name" (unique across the file). A sparks entry
/// has "sprite", "duration", "rate", "life" [min, max], "speed" [min, max], "size" [min, max],
/// "radius", "startColor", "endColor" (colours are [r, g, b, a] in 0..1), "endSizeMultiplier"
/// and "sortingOrder"; a tint has "empty" and "full"; an arc has "lines", "startWidth",
/// "endWidth", "startColor" and "endColor". A field has "radius", "lifeTime", either "damage"
/// [5] (per second) or "percent" (of maximum health per second), and optionally "sprite",
/// "color", "pulse" and "sparks" (the name of a sparks entry); a lightning has "radius",
/// "disableTime", "disableStartOffset", "lifeTime", "sparks" and optionally "arcs", "width" and
/// "color". Without the file there are no effects (and no error: a partial content set);
/// every problem is appended as "effects.json:LINE: NAME: message".
BlockEffects loadBlockEffects(const std::string& contentDir, std::vector<std::string>& errors);

/// Adds a one-off burst of the effect to a node, its numbers grown by scale.
platform::ParticleSystem* addSparks(platform::Node& node, const SparksEffect& effect, float scale);

/// The burst a block of that footprint leaves, centred on the footprint.
std::shared_ptr<platform::Template> makeSparksTemplate(const SparksEffect& effect, Vector2Int size,
                                                       glm::vec2 cellSize);
/// The arc a junction box shows to each receiver it feeds.
std::shared_ptr<platform::Template> makeArcTemplate(const ArcEffect& effect);

}  // namespace catalog
