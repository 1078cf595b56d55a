#include "cruiser/catalog/block_catalog.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "cruiser/block.h"
#include "cruiser/build/build_item.h"
#include "cruiser/catalog/block_effects.h"
#include "cruiser/catalog/entry_reader.h"
#include "cruiser/catalog/turret_entry.h"
#include "cruiser/mother_block.h"
#include "cruiser/power_block.h"
#include "energy/junction_box.h"
#include "energy/lightning.h"
#include "energy/power_node.h"
#include "energy/power_station.h"
#include "energy/wire.h"
#include "help/help_numbers.h"
#include "platform/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace catalog {

const CatalogEntry* BlockCatalog::core() const {
    for (const CatalogEntry& e : blocks) {
        if (e.id == kCoreId) return &e;
    }
    return nullptr;
}

const CatalogEntry* BlockCatalog::find(int id) const {
    for (const auto* list : {&blocks, &wires}) {
        for (const CatalogEntry& e : *list) {
            if (e.id == id) return &e;
        }
    }
    return nullptr;
}

std::optional<Common::SearchTypes> searchTypeByName(std::string_view name) {
    using S = Common::SearchTypes;
    static const std::array<std::pair<std::string_view, S>, 11> names{{
        {"Normal", S::Normal},
        {"Cross3x3", S::Cross3x3},
        {"Cross4x4thick", S::Cross4x4thick},
        {"Cross5x5thin", S::Cross5x5thin},
        {"Cross5x5thick", S::Cross5x5thick},
        {"OnTop", S::OnTop},
        {"OnDown", S::OnDown},
        {"OnLeft", S::OnLeft},
        {"OnRight", S::OnRight},
        {"OnLeftRight", S::OnLeftRight},
        {"Cross5x4", S::Cross5x4},
    }};
    for (const auto& [n, type] : names) {
        if (n == name) return type;
    }
    return std::nullopt;
}

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;
using content::JsonElementLines;
using content::JsonWithLines;
using content::parseJsonWithLines;

constexpr const char* kFile = "blocks.json";

/// Sprites sit under their own child, centred on the footprint; the block's node stays at the
/// centre of its left-down cell.
constexpr const char* kSpriteChild = "Sprite";

enum class Kind { Block, MotherBlock, PowerBlock, PowerStation, JunctionBox, Turret };

std::optional<Kind> kindByName(std::string_view name) {
    if (name == "Block") return Kind::Block;
    if (name == "MotherBlock") return Kind::MotherBlock;
    if (name == "PowerBlock") return Kind::PowerBlock;
    if (name == "PowerStation") return Kind::PowerStation;
    if (name == "JunctionBox") return Kind::JunctionBox;
    if (name == "Turret") return Kind::Turret;
    return std::nullopt;
}

bool hasEnergyStore(Kind kind) {
    // A turret pays for its shots from a small store of its own, fed by wires like a battery.
    return kind == Kind::PowerBlock || kind == Kind::PowerStation || kind == Kind::JunctionBox ||
           kind == Kind::Turret;
}

struct EnergyValues {
    float maxEnergy = 0;
    float startEnergy = 0;
    float perSecond = 0;
    std::optional<float> wireless;
};

/// Everything of a block entry beyond what the catalog entry itself keeps.
struct BlockValues {
    Kind kind = Kind::Block;
    Common::SearchTypes search = Common::SearchTypes::Cross3x3;
    float health = 0;
    float armor = 0;
    std::vector<float> resists;
    float damageTouchingOnDeath = 0;
    EnergyValues energy;
    /// Named effects, or null when the entry names none.
    const SparksEffect* deathEffect = nullptr;
    const TintEffect* tint = nullptr;
    const ArcEffect* arc = nullptr;
    TurretValues turret;
};

struct WireValues {
    int rate = 0;
    glm::vec4 color{1, 1, 1, 1};
    float width = 0.1f;
};

std::optional<std::string> readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

bool fitsFootprint(Common::SearchTypes type, Vector2Int size) {
    const core::BoolMatrix* m = Common::ToMatrix(type, size.x);
    return m && m->width() == size.x + 2 && m->height() == size.y + 2;
}

std::string searchName(const Json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

void readCommon(EntryReader& r, CatalogEntry& e, const std::string& contentDir) {
    if (auto key = r.text("key")) {
        e.key = *key;
        if (e.key.empty()) r.fail("key", "\"key\" must not be empty");
    }
    if (auto id = r.integer("id")) e.id = *id;
    if (auto page = r.integer("page")) {
        e.page = *page;
        if (e.page < 0) r.fail("page", "\"page\" must not be negative");
    }
    if (auto price = r.integer("price")) {
        e.price = *price;
        if (e.price < 0) r.fail("price", "\"price\" must not be negative");
    }
    if (const Json* name = r.field("name", true)) {
        const auto ru = name->is_object() ? name->find("ru") : name->end();
        const auto en = name->is_object() ? name->find("en") : name->end();
        if (!name->is_object() || ru == name->end() || en == name->end() || !ru->is_string() ||
            !en->is_string()) {
            r.fail("name", "\"name\" must be {\"ru\": text, \"en\": text}");
        } else {
            e.name.textInLangs = {ru->get<std::string>(), en->get<std::string>()};
        }
    }
    if (auto sprite = r.text("sprite")) {
        e.sprite = *sprite;
        platform::SpriteLibrary& library = platform::SpriteLibrary::instance();
        // get() loads the shape folder on first use; has() alone would not.
        if (!library.has(e.sprite) && !library.get(e.sprite)) {
            r.fail("sprite", "unknown sprite \"" + e.sprite + "\"");
        }
    }
    if (!r.ok() || e.key.empty()) return;
    const fs::path help = fs::path(contentDir) / "help" / "blocks" / (e.key + ".txt");
    const std::string shown = "help/blocks/" + e.key + ".txt";
    const std::optional<std::string> text = readText(help);
    if (!text) {
        r.fail("key", "help text " + shown + " is missing or unreadable");
        return;
    }
    for (const char* language : {"ru", "en"}) {
        const std::string open = std::string("<") + language + ">";
        const std::string close = std::string("</") + language + ">";
        const std::size_t begin = text->find(open);
        if (begin == std::string::npos || text->find(close, begin) == std::string::npos) {
            r.fail("key", "help text " + shown + " has no " + open + "..." + close + " section");
            return;
        }
    }
    e.helpText = *text;
}

/// An effect an entry names in field key, looked up in its list; null when not named.
template <class Effect>
const Effect* namedEffect(EntryReader& r, std::string_view key,
                          const std::map<std::string, Effect, std::less<>>& list) {
    const std::optional<std::string> name = r.text(key, false);
    if (!name) return nullptr;
    const auto it = list.find(*name);
    if (it == list.end()) {
        r.fail(key, "unknown effect \"" + *name + "\" in \"" + std::string(key) + "\"");
        return nullptr;
    }
    return &it->second;
}

void readEffects(EntryReader& r, const BlockEffects& effects, BlockValues& v) {
    v.deathEffect = namedEffect(r, "deathEffect", effects.sparks);
    v.tint = namedEffect(r, "tint", effects.tints);
    v.arc = namedEffect(r, "arc", effects.arcs);
    if (v.tint && v.kind != Kind::PowerBlock) r.fail("tint", "only batteries show a tint");
    if (v.arc && v.kind != Kind::JunctionBox) r.fail("arc", "only junction boxes send arcs");
}

void readBlock(EntryReader& r, CatalogEntry& e, BlockValues& v, const BlockEffects& effects) {
    if (auto kind = r.text("kind")) {
        if (auto k = kindByName(*kind)) {
            v.kind = *k;
        } else {
            r.fail("kind", "unknown kind \"" + *kind + "\"");
        }
    }
    if (r.ok()) {
        if (e.id < 1 || e.id > 199) {
            r.fail("id", "block ID " + std::to_string(e.id) + " is outside 1..199");
        } else if (v.kind == Kind::MotherBlock && e.id != kCoreId) {
            r.fail("id", "the core block (MotherBlock) must have ID 99");
        } else if (v.kind != Kind::MotherBlock && e.id == kCoreId) {
            r.fail("id", "ID 99 belongs to the core block (kind MotherBlock)");
        } else if ((v.kind == Kind::Turret) != (e.id >= kFirstTurretId)) {
            r.fail("id", v.kind == Kind::Turret ? "turret IDs are 100..199"
                                                : "IDs 100..199 belong to turrets (kind Turret)");
        }
    }
    if (auto size = r.numbers("size", 2)) {
        e.size = {static_cast<int>((*size)[0]), static_cast<int>((*size)[1])};
        if ((*size)[0] != static_cast<float>(e.size.x) ||
            (*size)[1] != static_cast<float>(e.size.y) || e.size.x < 1 || e.size.x > 3 ||
            e.size.y < 1 || e.size.y > 3) {
            r.fail("size", "\"size\" must be whole cells, 1..3 on each axis");
        }
    }
    if (auto search = r.text("search")) {
        if (auto type = searchTypeByName(*search)) {
            v.search = *type;
            if (r.ok() && !fitsFootprint(v.search, e.size)) {
                r.fail("search", "search type " + *search + " does not fit a " +
                                     std::to_string(e.size.x) + "x" + std::to_string(e.size.y) +
                                     " footprint");
            }
        } else {
            r.fail("search", "unknown search type \"" + *search + "\"");
        }
    }
    if (const Json* needs = r.field("requires", true)) {
        if (!needs->is_array()) r.fail("requires", "\"requires\" must be an array");
        for (const Json& need : needs->is_array() ? *needs : Json::array()) {
            const auto search = need.is_object() ? need.find("search") : need.end();
            const auto ids = need.is_object() ? need.find("blocks") : need.end();
            if (!need.is_object() || search == need.end() || ids == need.end() ||
                !search->is_string() || !ids->is_string()) {
                r.fail("requires",
                       "each requirement must be {\"search\": type, \"blocks\": \"IDs\"}");
                break;
            }
            const auto type = searchTypeByName(search->get<std::string>());
            if (!type) {
                r.fail("requires", "unknown search type \"" + searchName(*search) + "\"");
                break;
            }
            if (!fitsFootprint(*type, e.size)) {
                r.fail("requires", "search type " + searchName(*search) + " does not fit a " +
                                       std::to_string(e.size.x) + "x" + std::to_string(e.size.y) +
                                       " footprint");
                break;
            }
            const std::string list = ids->get<std::string>();
            // The parser logs its own complaint about a malformed list; ours names the entry.
            const auto set = list.empty() ? std::nullopt : NumberEnumeration::GetFromString(list);
            if (!set) {
                r.fail("requires", "\"" + list + "\" is not a list of block IDs like \"1-98 99\"");
                break;
            }
            e.searchType.push_back(*type);
            e.neededBlocks.push_back(*set);
        }
    }
    if (auto health = r.number("health")) {
        v.health = *health;
        if (v.health <= 0) r.fail("health", "\"health\" must be above 0");
    }
    if (auto armor = r.number("armor")) {
        v.armor = *armor;
        if (v.armor < 0) r.fail("armor", "\"armor\" must not be negative");
    }
    if (auto resists = r.numbers("resists", kDamageTypeCount)) {
        v.resists = *resists;
        for (float x : v.resists) {
            if (x < 0 || x > 1) r.fail("resists", "each resist must be within 0..1");
        }
    }
    if (auto damage = r.number("damageTouchingOnDeath", false)) v.damageTouchingOnDeath = *damage;
    if (r.ok()) readEffects(r, effects, v);
    if (r.ok() && v.kind == Kind::Turret) readTurret(r, v.turret, effects);

    const Json* energy = r.field("energy", false);
    if (!r.ok()) return;
    if (!hasEnergyStore(v.kind)) {
        if (energy) {
            r.fail("energy", "only batteries, stations, junction boxes and turrets store energy");
        }
        return;
    }
    if (!energy) {
        r.fail("", "missing \"energy\"");
        return;
    }
    if (!energy->is_object()) {
        r.fail("energy", "\"energy\" must be an object");
        return;
    }
    EnergyValues& ev = v.energy;
    if (auto max = r.inner("energy", *energy, "max", true)) ev.maxEnergy = *max;
    if (auto start = r.inner("energy", *energy, "start", true)) ev.startEnergy = *start;
    if (auto rate = r.inner("energy", *energy, "perSecond", v.kind == Kind::PowerStation)) {
        ev.perSecond = *rate;
    }
    ev.wireless = r.inner("energy", *energy, "wireless", false);
    if (!r.ok()) return;
    if (ev.maxEnergy <= 0) {
        r.fail("energy", "\"energy.max\" must be above 0");
    } else if (ev.startEnergy < 0 || ev.startEnergy > ev.maxEnergy) {
        r.fail("energy", "\"energy.start\" must be within 0..max");
    } else if (ev.perSecond < 0 || ev.wireless.value_or(0) < 0) {
        r.fail("energy", "energy rates must not be negative");
    }
}

void readWire(EntryReader& r, CatalogEntry& e, WireValues& v) {
    e.isWire = true;
    if (r.ok() && e.id < 200) {
        r.fail("id", "wire ID " + std::to_string(e.id) + " is below 200 (block IDs are 1..199)");
    }
    if (auto rate = r.integer("energyPerSecond")) {
        v.rate = *rate;
        if (v.rate <= 0) r.fail("energyPerSecond", "\"energyPerSecond\" must be above 0");
    }
    if (auto color = r.text("color")) {
        if (!platform::parseHexColor(*color, v.color)) {
            r.fail("color", "\"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
    }
    if (auto width = r.number("width")) {
        v.width = *width;
        if (v.width <= 0) r.fail("width", "\"width\" must be above 0");
    }
}

glm::vec3 footprintCentre(Vector2Int size, glm::vec2 cellSize) {
    return {(static_cast<float>(size.x) - 1) * cellSize.x / 2,
            (static_cast<float>(size.y) - 1) * cellSize.y / 2, 0};
}

platform::SpriteRenderer* addSprite(platform::Node& root, const CatalogEntry& e, glm::vec2 cellSize,
                                    glm::vec4 color) {
    platform::Node* child = root.createChild(kSpriteChild);
    child->setLocalPosition(footprintCentre(e.size, cellSize));
    auto* sprite = child->addBehaviour<platform::SpriteRenderer>();
    sprite->sprite = platform::SpriteLibrary::instance().get(e.sprite);
    sprite->size = {static_cast<float>(e.size.x) * cellSize.x,
                    static_cast<float>(e.size.y) * cellSize.y};
    sprite->color = color;
    return sprite;
}

template <class B>
B* addBlock(platform::Node& root) {
    return root.addBehaviour<B>();
}

Block* addBlockOfKind(platform::Node& root, Kind kind) {
    switch (kind) {
        case Kind::MotherBlock:
            return addBlock<MotherBlock>(root);
        case Kind::PowerBlock:
            return addBlock<PowerBlock>(root);
        default:
            return addBlock<Block>(root);
    }
}

std::shared_ptr<platform::Template> makeBlockTemplate(const CatalogEntry& e, const BlockValues& v,
                                                      glm::vec2 cellSize) {
    // The core's object keeps the name the layout loader knows it by.
    auto root =
        std::make_unique<platform::Node>(v.kind == Kind::MotherBlock ? "MotherBlock" : e.key);
    root->setLayer(platform::Layers::add(kCruiserLayer));
    const glm::vec3 centre = footprintCentre(e.size, cellSize);
    auto* box = root->addBehaviour<platform::BoxCollider2D>(glm::vec2{
        static_cast<float>(e.size.x) * cellSize.x, static_cast<float>(e.size.y) * cellSize.y});
    box->setOffset({centre.x, centre.y});
    platform::SpriteRenderer* sprite = addSprite(*root, e, cellSize, {1, 1, 1, 1});

    Block* block = addBlockOfKind(*root, v.kind);
    block->def.ID = e.id;
    block->def.size = e.size;
    block->Player = true;
    block->MaxHealth = v.health;
    block->_curHealth = v.health;
    block->resists = v.resists;
    block->Armor = v.armor;
    block->def.howToSearchTouchingBlocks = v.search;
    block->def.damageTouchingOnDeath = v.damageTouchingOnDeath;
    block->description = e.helpText;
    block->SpriteRend = sprite;
    if (v.deathEffect) block->Explosion = makeSparksTemplate(*v.deathEffect, e.size, cellSize);
    if (auto* battery = dynamic_cast<PowerBlock*>(block); battery && v.tint) {
        battery->powerDef.UseColorTint = true;
        battery->powerDef.EmptyColor = v.tint->empty;
        battery->powerDef.FullColor = v.tint->full;
        battery->powerDef.spriteRenderer = sprite;
    }

    // The node comes after the block: the block links and registers it when it starts.
    PowerNode* node = nullptr;
    switch (v.kind) {
        case Kind::PowerBlock:
        case Kind::Turret:
            node = root->addBehaviour<PowerNode>();
            break;
        case Kind::PowerStation: {
            auto* station = root->addBehaviour<PowerStation>();
            station->energyPerSecond = v.energy.perSecond;
            node = station;
            break;
        }
        case Kind::JunctionBox: {
            auto* junction = root->addBehaviour<JunctionBox>();
            if (v.energy.wireless) junction->WirelessEnergyPerSec = *v.energy.wireless;
            if (v.arc) junction->Lightning = makeArcTemplate(*v.arc);
            node = junction;
            break;
        }
        default:
            break;
    }
    if (node) {
        node->maxEnergy = v.energy.maxEnergy;
        node->_energy = v.energy.startEnergy;
        node->size = e.size;
        node->sprRenderer = sprite;
    }
    if (v.kind == Kind::Turret) {
        addTurret(*root, v.turret, glm::vec2(centre), cellSize, e.helpText);
    }
    return std::make_shared<platform::Template>(std::move(root));
}

std::shared_ptr<platform::Template> makePreviewTemplate(const CatalogEntry& e, glm::vec2 cellSize) {
    auto root = std::make_unique<platform::Node>("Preview_" + e.key);
    addSprite(*root, e, cellSize, {1, 1, 1, 0.45f});
    return std::make_shared<platform::Template>(std::move(root));
}

std::shared_ptr<platform::Template> makeWireTemplate(const CatalogEntry& e, const WireValues& v) {
    auto root = std::make_unique<platform::Node>(e.key);
    auto* line = root->addBehaviour<platform::LineRenderer>();
    line->startWidth = v.width;
    line->endWidth = v.width;
    line->startColor = v.color;
    line->endColor = v.color;
    Wire* wire = root->createChild("Body")->addBehaviour<Wire>();
    wire->nrgPerSec = v.rate;
    wire->WireBlockID = e.id;
    wire->description = e.helpText;
    return std::make_shared<platform::Template>(std::move(root));
}

std::string at(int line) {
    return std::string(kFile) + (line > 0 ? ":" + std::to_string(line) : "") + ": ";
}

/// The values an entry's help text may name.
SimpleHelp::HelpNumbers helpNumbers(const CatalogEntry& e, const BlockValues& b,
                                    const WireValues& w) {
    SimpleHelp::HelpNumbers values{{"price", static_cast<float>(e.price)}};
    if (e.isWire) {
        values["energyPerSecond"] = static_cast<float>(w.rate);
        return values;
    }
    values["health"] = b.health;
    values["armor"] = b.armor;
    values["width"] = static_cast<float>(e.size.x);
    values["height"] = static_cast<float>(e.size.y);
    if (b.damageTouchingOnDeath > 0) values["damageTouchingOnDeath"] = b.damageTouchingOnDeath;
    if (hasEnergyStore(b.kind)) values["capacity"] = b.energy.maxEnergy;
    if (b.kind == Kind::PowerStation) values["energyPerSecond"] = b.energy.perSecond;
    if (b.energy.wireless) values["wireless"] = *b.energy.wireless;
    if (b.kind == Kind::Turret) addTurretHelpNumbers(b.turret, values);
    return values;
}

/// Fills the help text's numbers from the entry; a name the entry has no value for is
/// reported at its line in the help text.
void fillHelpText(CatalogEntry& e, const BlockValues& b, const WireValues& w,
                  std::vector<std::string>& errors) {
    std::vector<SimpleHelp::UnknownPlaceholder> unknown;
    e.helpText = SimpleHelp::FillHelpNumbers(e.helpText, helpNumbers(e, b, w), unknown);
    for (const SimpleHelp::UnknownPlaceholder& u : unknown) {
        errors.push_back("help/blocks/" + e.key + ".txt:" + std::to_string(u.line) + ": " + e.key +
                         ": unknown placeholder {" + u.name + "}");
    }
}

}  // namespace

BlockCatalog loadBlockCatalog(const std::string& contentDir, std::vector<std::string>& errors,
                              glm::vec2 cellSize) {
    BlockCatalog catalog;
    const std::optional<std::string> text = readText(fs::path(contentDir) / "blocks" / kFile);
    if (!text) {
        errors.push_back(at(0) + "missing or unreadable");
        return catalog;
    }
    JsonWithLines parsed;
    std::string syntax;
    int syntaxLine = 0;
    if (!parseJsonWithLines(*text, parsed, syntax, syntaxLine)) {
        errors.push_back(at(syntaxLine) + syntax);
        return catalog;
    }
    if (!parsed.root.is_object()) {
        errors.push_back(at(0) + "the root must be an object with \"blocks\" and \"wires\"");
        return catalog;
    }

    // Effects first: blocks name them.
    const BlockEffects effects = loadBlockEffects(contentDir, errors);
    std::map<int, std::string> usedIds;
    std::set<std::string> usedKeys;
    for (const bool wires : {false, true}) {
        const char* listName = wires ? "wires" : "blocks";
        const auto list = parsed.root.find(listName);
        if (list == parsed.root.end() || !list->is_array()) {
            errors.push_back(at(0) + "no \"" + listName + "\" array");
            continue;
        }
        const std::vector<JsonElementLines>& lines = parsed.arrays[listName];
        for (std::size_t k = 0; k < list->size(); ++k) {
            const Json& element = (*list)[k];
            const JsonElementLines where = k < lines.size() ? lines[k] : JsonElementLines{};
            if (!element.is_object()) {
                errors.push_back(at(where.line) + "an entry must be an object");
                continue;
            }
            EntryReader r(element, where);
            CatalogEntry e;
            BlockValues bv;
            WireValues wv;
            try {
                readCommon(r, e, contentDir);
                if (wires) {
                    readWire(r, e, wv);
                } else {
                    readBlock(r, e, bv, effects);
                }
            } catch (const std::exception& ex) {
                // The readers check types before reading; this keeps a surprise from taking
                // the whole catalog down.
                r.fail("", std::string("unreadable entry: ") + ex.what());
            }
            if (r.ok()) {
                if (auto used = usedIds.find(e.id); used != usedIds.end()) {
                    r.fail("id", "duplicate ID " + std::to_string(e.id) + " (already " +
                                     used->second + ")");
                } else if (usedKeys.count(e.key)) {
                    r.fail("key", "duplicate key \"" + e.key + "\"");
                }
            }
            if (!r.ok()) {
                const std::string who = e.key.empty() ? "" : e.key + ": ";
                errors.push_back(at(r.problemLine()) + who + r.problem());
                continue;
            }
            usedIds.emplace(e.id, e.key);
            usedKeys.insert(e.key);
            fillHelpText(e, bv, wv, errors);
            if (wires) {
                e.prefab = makeWireTemplate(e, wv);
                catalog.wires.push_back(std::move(e));
            } else {
                e.prefab = makeBlockTemplate(e, bv, cellSize);
                e.preview = makePreviewTemplate(e, cellSize);
                // Turrets share a base: the menu shows what turns on it.
                if (bv.kind == Kind::Turret) e.sprite = bv.turret.head;
                catalog.blocks.push_back(std::move(e));
            }
        }
    }
    if (!catalog.core()) {
        errors.push_back(at(0) + "no core block (kind MotherBlock, ID 99)");
    }
    return catalog;
}

void applyToBuildItem(const CatalogEntry& entry, BuildItem& item) {
    item.prefab = entry.prefab;
    item.previewPrefab = entry.preview;
    item.price = entry.price;
    item.ID = entry.id;
    item.isWire = entry.isWire;
    item.size = entry.size;
    item.searchType = entry.searchType;
    item.neededBlocks = entry.neededBlocks;
}

}  // namespace catalog
