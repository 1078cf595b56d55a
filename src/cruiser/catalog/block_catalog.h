#pragma once
// The authored block set: every block and wire kind the player can build, read from
// content/blocks/blocks.json with its help texts, each turned into a ready object template
// and the values its build-menu item needs.

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common_grid.h"
#include "core/neighbour_matrices.h"
#include "core/number_enumeration.h"
#include "help/multi_lang.h"
#include "platform/clone.h"

class BuildItem;

namespace catalog {

/// The core block's ID, on the map and in the catalog.
constexpr int kCoreId = 99;
/// Turrets take the IDs from here to 199.
constexpr int kFirstTurretId = 100;

struct CatalogEntry {
    int id = 0;
    /// Name of the kind in files and logs: "light_armour", "wire_copper", ...
    std::string key;
    bool isWire = false;
    /// Build menu page.
    int page = 0;
    int price = 0;
    Vector2Int size{1, 1};
    /// searchType[k] and neededBlocks[k] make build requirement k.
    std::vector<Common::SearchTypes> searchType;
    std::vector<NumberEnumeration> neededBlocks;
    MLString name;
    /// The help text with its {placeholders} filled from this entry's values
    /// (Entity::description / Wire::description).
    std::string helpText;
    /// Sprite of the menu button picture.
    std::string sprite;
    /// What BuildItem::prefab builds.
    std::shared_ptr<platform::Template> prefab;
    /// Shown while the item is selected; may be null.
    std::shared_ptr<platform::Template> preview;
};

struct BlockCatalog {
    /// In file order, the core included.
    std::vector<CatalogEntry> blocks;
    std::vector<CatalogEntry> wires;

    /// The core block (ID 99), or null.
    const CatalogEntry* core() const;
    /// The block or wire of an ID, or null.
    const CatalogEntry* find(int id) const;
};

/// blocks.json is {"blocks": [...], "wires": [...]}. Every entry has "key" (its help text is
/// help/blocks/<key>.txt, with <ru> and <en> sections), "id", "page", "price", "sprite" (a
/// shape name) and "name" {"ru", "en"}. A block adds "kind" (Block, MotherBlock, PowerBlock,
/// PowerStation, JunctionBox, Turret), "size" [w, h], "search" (its touching pattern), "requires"
/// [{"search", "blocks": "1-98 99"}], "health", "armor", "resists" [5], optionally
/// "damageTouchingOnDeath", the names of its effects in effects/effects.json ("deathEffect"
/// sparks; "tint" for batteries; "arc" for junction boxes), and for the energy kinds "energy"
/// {"max", "start", "perSecond" (stations), "wireless" (junction boxes)}. Block IDs are 1..199 (99
/// is the core, 100..199 turrets, and only turrets); a turret adds its gun and projectile (see
/// turret_entry.h) and stores energy like a battery; a wire adds "energyPerSecond", "color" and
/// "width" and has an ID of 200 or more.
///
/// A help text names the entry's numbers as placeholders, filled in here: {price}, {health},
/// {armor}, {width} and {height} (of the footprint), {capacity} (energy max), {energyPerSecond}
/// (stations and wires), {wireless} (junction boxes), {damageTouchingOnDeath} (when set) and for
/// turrets {damage} (the sum of its entries), {range}, {energyPerShot}, {shotPerSec},
/// {rotationSpeed}, {minAngle}, {maxAngle} and, for projectiles, {projectileSpeed}, {lifeSpan},
/// {poolSize} and {maxTargets} (waves), and for a projectile's explosion {blastRadius},
/// {blastTime}, {blastDamage} or {blastPercent} (fields) and {disableTime} (lightnings). An
/// unknown one is reported as "help/blocks/KEY.txt:LINE: KEY: unknown placeholder {name}" and left
/// in the text.
///
/// Reads the catalog and its help texts under the content folder; every problem is appended
/// to errors as "file:line: message" (or "file: message") and the entry is skipped. Templates
/// are laid out for cells of cellSize world units.
BlockCatalog loadBlockCatalog(const std::string& contentDir, std::vector<std::string>& errors,
                              glm::vec2 cellSize = {1, 1});

/// Fills a build item from an entry (prefab, preview, price, ID, size, requirements, isWire).
/// The button's picture (BuildItem::sprite) and its name label (BuildItem::multiLangName) are
/// scene objects: the caller makes them from entry.sprite and entry.name and links them.
void applyToBuildItem(const CatalogEntry& entry, BuildItem& item);

/// The search type of its enumerator name ("Cross3x3"), or none.
std::optional<Common::SearchTypes> searchTypeByName(std::string_view name);

}  // namespace catalog
