#pragma once
// The named effects blocks show, read from content/effects/effects.json: the sparks a block
// leaves when it dies, the tint a battery takes as it fills and the arcs a junction box
// sends to its receivers. Block entries name them ("deathEffect", "tint", "arc").

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/common_grid.h"
#include "platform/clone.h"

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

struct BlockEffects {
    std::map<std::string, SparksEffect, std::less<>> sparks;
    std::map<std::string, TintEffect, std::less<>> tints;
    std::map<std::string, ArcEffect, std::less<>> arcs;
};

/// effects.json is {"sparks": [...], "tints": [...], "arcs": [...]}, every entry with its
/// "name" (unique across the file). A sparks entry has "sprite", "duration", "rate",
/// "life" [min, max], "speed" [min, max], "size" [min, max], "radius", "startColor",
/// "endColor" (colours are [r, g, b, a] in 0..1), "endSizeMultiplier" and "sortingOrder"; a
/// tint has "empty" and "full"; an arc has "lines", "startWidth", "endWidth", "startColor"
/// and "endColor". Without the file there are no effects (and no error: a partial content
/// set); every problem is appended as "effects.json:LINE: NAME: message".
BlockEffects loadBlockEffects(const std::string& contentDir, std::vector<std::string>& errors);

/// The burst a block of that footprint leaves, centred on the footprint.
std::shared_ptr<platform::Template> makeSparksTemplate(const SparksEffect& effect, Vector2Int size,
                                                       glm::vec2 cellSize);
/// The arc a junction box shows to each receiver it feeds.
std::shared_ptr<platform::Template> makeArcTemplate(const ArcEffect& effect);

}  // namespace catalog
