/*
 * Turns the JSON lists of named effects into typed settings, and builds ready node templates from
 * the sparks and arc settings. loadBlockEffects parses the file and hands each list to readList,
 * which runs one reader per entry and keeps the result only if the EntryReader has no problem
 * recorded. The readers therefore report through fail and carry on, and a half-filled effect is
 * dropped with its entry. Sparks must be loaded before fields and lightnings, which refer to them
 * by name. Names are shared by all five lists, so one name cannot serve two effects.
 */
#include "cruiser/catalog/block_effects.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cruiser/catalog/entry_reader.h"
#include "energy/lightning.h"
#include "platform/node.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Serves both as the file name on disk and as the prefix of error messages, so the two cannot
// drift apart.
constexpr const char* kFile = "effects.json";

std::string at(int line) {
    return std::string(kFile) + (line > 0 ? ":" + std::to_string(line) : "") + ": ";
}

/// A colour [r, g, b, a], each within 0..1.
void readColor(EntryReader& r, std::string_view key, glm::vec4& out) {
    // With no usable array the colour in out stays as it was, so the effect keeps its default.
    const auto c = r.numbers(key, 4);
    if (!c) return;
    for (float x : *c) {
        if (x < 0 || x > 1) {
            r.fail(key, "\"" + std::string(key) + "\" must be [r, g, b, a] within 0..1");
            return;
        }
    }
    out = {(*c)[0], (*c)[1], (*c)[2], (*c)[3]};
}

/// A [min, max] range of non-negative numbers.
void readRange(EntryReader& r, std::string_view key, glm::vec2& out) {
    const auto v = r.numbers(key, 2);
    if (!v) return;
    // Equal ends are allowed and give a fixed value: [2, 2] and [0, 0] pass, [3, 2] and [-1, 2]
    // fail.
    if ((*v)[0] < 0 || (*v)[1] < (*v)[0]) {
        r.fail(key, "\"" + std::string(key) + "\" must be [min, max] with 0 <= min <= max");
        return;
    }
    out = {(*v)[0], (*v)[1]};
}

// The value is stored before it is checked. That is harmless because a failed check makes readList
// discard the whole effect.
void readPositive(EntryReader& r, std::string_view key, float& out) {
    if (auto v = r.number(key)) {
        out = *v;
        if (out <= 0) r.fail(key, "\"" + std::string(key) + "\" must be above 0");
    }
}

void readSparks(EntryReader& r, SparksEffect& e) {
    if (auto sprite = r.text("sprite")) {
        e.sprite = *sprite;
        platform::SpriteLibrary& library = platform::SpriteLibrary::instance();
        // The library is asked to get the sprite only when it does not already have it; the name
        // is unknown only if both come up empty.
        if (!library.has(e.sprite) && !library.get(e.sprite)) {
            r.fail("sprite", "unknown sprite \"" + e.sprite + "\"");
        }
    }
    readPositive(r, "duration", e.duration);
    readPositive(r, "rate", e.rate);
    readRange(r, "life", e.life);
    readRange(r, "speed", e.speed);
    readRange(r, "size", e.size);
    if (auto radius = r.number("radius")) {
        e.radius = *radius;
        if (e.radius < 0) r.fail("radius", "\"radius\" must not be negative");
    }
    readColor(r, "startColor", e.startColor);
    readColor(r, "endColor", e.endColor);
    if (auto m = r.number("endSizeMultiplier")) {
        e.endSizeMultiplier = *m;
        if (e.endSizeMultiplier < 0) {
            r.fail("endSizeMultiplier", "\"endSizeMultiplier\" must not be negative");
        }
    }
    if (auto order = r.integer("sortingOrder")) e.sortingOrder = *order;
}

void readTint(EntryReader& r, TintEffect& e) {
    readColor(r, "empty", e.empty);
    readColor(r, "full", e.full);
}

void readArc(EntryReader& r, ArcEffect& e) {
    if (auto lines = r.integer("lines")) {
        e.lines = *lines;
        if (e.lines < 1) r.fail("lines", "\"lines\" must be at least 1");
    }
    readPositive(r, "startWidth", e.startWidth);
    readPositive(r, "endWidth", e.endWidth);
    readColor(r, "startColor", e.startColor);
    readColor(r, "endColor", e.endColor);
}

/// An optional sprite name that the sprite library knows.
void readSprite(EntryReader& r, std::string& out, bool required) {
    auto sprite = r.text("sprite", required);
    if (!sprite) return;
    out = *sprite;
    platform::SpriteLibrary& library = platform::SpriteLibrary::instance();
    if (!library.has(out) && !library.get(out)) r.fail("sprite", "unknown sprite \"" + out + "\"");
}

/// The name of a sparks entry, read after every sparks entry of the file.
void readSparksName(EntryReader& r, bool required, const BlockEffects& known, std::string& out) {
    // An absent optional name leaves out untouched. The lookup sees accepted entries only, so a
    // sparks entry rejected for its own error also causes the fields and lightnings naming it to
    // be rejected.
    auto name = r.text("sparks", required);
    if (!name) return;
    out = *name;
    if (!known.sparks.count(out)) {
        r.fail("sparks", "\"sparks\" must name an entry of \"sparks\", not \"" + out + "\"");
    }
}

void readField(EntryReader& r, FieldEffect& e, const BlockEffects& known) {
    readPositive(r, "radius", e.radius);
    readPositive(r, "lifeTime", e.lifeTime);
    // These two calls only test for presence, hence the false for "not required"; the values are
    // read further down.
    const bool byDamage = r.field("damage", false) != nullptr;
    const bool byPercent = r.field("percent", false) != nullptr;
    // Equal flags mean both keys are given or neither is, and both cases are refused, so exactly
    // one of damage and percent gets set.
    if (byDamage == byPercent) {
        r.fail("", "a field has either \"damage\" [5] per second or \"percent\" per second");
        return;
    }
    if (byDamage) {
        if (auto d = r.numbers("damage", 5)) e.damage = *d;
    } else if (auto p = r.number("percent")) {
        e.percent = *p;
        if (*p <= 0 || *p > 100) r.fail("percent", "\"percent\" must be above 0 and at most 100");
    }
    if (r.field("sprite", false)) readSprite(r, e.sprite, true);
    // readColor takes no optional flag, so presence is tested first and a field without a colour
    // keeps the default.
    if (r.field("color", false)) readColor(r, "color", e.color);
    if (auto pulse = r.number("pulse", false)) {
        e.pulse = *pulse;
        if (e.pulse < 0 || e.pulse > 1) r.fail("pulse", "\"pulse\" must be within 0..1");
    }
    readSparksName(r, false, known, e.sparks);
}

void readLightning(EntryReader& r, LightningEffect& e, const BlockEffects& known) {
    readPositive(r, "radius", e.radius);
    readPositive(r, "disableTime", e.disableTime);
    if (auto offset = r.number("disableStartOffset")) {
        e.disableStartOffset = *offset;
        if (e.disableStartOffset < 0) {
            r.fail("disableStartOffset", "\"disableStartOffset\" must not be negative");
        }
    }
    if (auto life = r.number("lifeTime")) {
        e.lifeTime = *life;
        // The switch-off waits on the blast itself: a blast hidden first switches nothing off.
        if (r.ok() && e.lifeTime <= e.disableStartOffset) {
            r.fail("lifeTime", "\"lifeTime\" must be longer than \"disableStartOffset\"");
        }
    }
    if (auto arcs = r.integer("arcs", false)) {
        e.arcs = *arcs;
        if (e.arcs < 0 || e.arcs > 16) r.fail("arcs", "\"arcs\" must be within 0..16");
    }
    if (r.field("width", false)) readPositive(r, "width", e.width);
    if (r.field("color", false)) readColor(r, "color", e.color);
    readSparksName(r, true, known, e.sparks);
}

/// Reads one list of named entries into its map.
template <class Effect, class Read>
void readList(const content::JsonWithLines& parsed, const char* listName,
              std::map<std::string, Effect, std::less<>>& out, std::set<std::string>& names,
              Read read, std::vector<std::string>& errors) {
    // A list missing from the file is not an error; its map simply stays empty.
    const auto list = parsed.root.find(listName);
    if (list == parsed.root.end()) return;
    if (!list->is_array()) {
        errors.push_back(at(0) + "\"" + listName + "\" must be an array");
        return;
    }
    const auto lines = parsed.arrays.find(listName);
    for (std::size_t k = 0; k < list->size(); ++k) {
        const Json& element = (*list)[k];
        // The line records are kept apart from the JSON values and matched by index. If there is
        // none for this element, a default one is used and the entry is still read.
        const content::JsonElementLines where =
            lines != parsed.arrays.end() && k < lines->second.size() ? lines->second[k]
                                                                     : content::JsonElementLines{};
        if (!element.is_object()) {
            errors.push_back(at(where.line) + "an entry must be an object");
            continue;
        }
        EntryReader r(element, where);
        Effect effect;
        std::string name;
        if (auto n = r.text("name")) {
            name = *n;
            if (name.empty()) r.fail("name", "\"name\" must not be empty");
        }
        // An exception from a reader becomes a problem of this entry alone, so the entries after
        // it still load.
        try {
            read(r, effect);
        } catch (const std::exception& ex) {
            r.fail("", std::string("unreadable entry: ") + ex.what());
        }
        // Checked last, so an entry's own errors are reported first. Only accepted names are in
        // the set: of two good entries called "boom" the first wins, even across lists, but a
        // rejected "boom" does not block a later one.
        if (r.ok() && names.count(name)) r.fail("name", "duplicate effect name");
        if (!r.ok()) {
            errors.push_back(at(r.problemLine()) + (name.empty() ? "" : name + ": ") + r.problem());
            continue;
        }
        names.insert(name);
        out.emplace(name, effect);
    }
}

}  // namespace

BlockEffects loadBlockEffects(const std::string& contentDir, std::vector<std::string>& errors) {
    BlockEffects effects;
    const fs::path file = fs::path(contentDir) / "effects" / kFile;
    std::error_code ec;
    // A missing file means no effects and adds no error. With the error code passed in, a failed
    // check does not throw and also ends here.
    if (!fs::exists(file, ec)) return effects;
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    content::JsonWithLines parsed;
    std::string syntax;
    int syntaxLine = 0;
    // If the file could not be read, the parser is not run and the line stays 0, so the message is
    // "unreadable" without a line number.
    if (!in || !content::parseJsonWithLines(buffer.str(), parsed, syntax, syntaxLine)) {
        errors.push_back(at(syntaxLine) + (in ? syntax : std::string("unreadable")));
        return effects;
    }
    if (!parsed.root.is_object()) {
        errors.push_back(at(0) +
                         "the root must be an object with \"sparks\", \"tints\", \"arcs\", "
                         "\"fields\", \"lightnings\"");
        return effects;
    }
    // One set is passed to all the lists, which makes names unique over the whole file.
    std::set<std::string> names;
    readList(parsed, "sparks", effects.sparks, names, readSparks, errors);
    readList(parsed, "tints", effects.tints, names, readTint, errors);
    readList(parsed, "arcs", effects.arcs, names, readArc, errors);
    // Fields and lightnings name sparks entries, all of which are read by now.
    readList(
        parsed, "fields", effects.fields, names,
        [&effects](EntryReader& r, FieldEffect& e) { readField(r, e, effects); }, errors);
    readList(
        parsed, "lightnings", effects.lightnings, names,
        [&effects](EntryReader& r, LightningEffect& e) { readLightning(r, e, effects); }, errors);
    return effects;
}

// Scale multiplies lengths only: speed, size and radius. Duration, rate and lifetime stay, so at
// scale 3 a spark of speed 2 moves at 6 for the same time and flies three times as far.
platform::ParticleSystem* addSparks(platform::Node& burst, const SparksEffect& e, float scale) {
    auto* sparks = burst.addBehaviour<platform::ParticleSystem>();
    sparks->sprite = platform::SpriteLibrary::instance().get(e.sprite);
    sparks->loop = false;
    sparks->duration = e.duration;
    sparks->rateOverTime = e.rate;
    sparks->startLifetime = {e.life.x, e.life.y};
    sparks->startSpeed = {e.speed.x * scale, e.speed.y * scale};
    sparks->startSize = {e.size.x * scale, e.size.y * scale};
    sparks->startColor = e.startColor;
    sparks->colorOverLifetime = true;
    sparks->endColor = e.endColor;
    sparks->endSizeMultiplier = e.endSizeMultiplier;
    sparks->shapeRadius = e.radius * scale;
    sparks->sortingOrder = e.sortingOrder;
    return sparks;
}

std::shared_ptr<platform::Template> makeSparksTemplate(const SparksEffect& e, Vector2Int size,
                                                       glm::vec2 cellSize) {
    auto root = std::make_unique<platform::Node>("Blast");
    platform::Node* burst = root->createChild("Sparks");
    // Moves the burst half the distance between the first and last cell: a 3x2 block with 1x1
    // cells gives (1, 0.5), and a 1x1 block gives no shift. This centres it on the footprint when
    // the root sits at the middle of the corner cell.
    burst->setLocalPosition({(static_cast<float>(size.x) - 1) * cellSize.x / 2,
                             (static_cast<float>(size.y) - 1) * cellSize.y / 2, 0});
    // The longer side sets the scale, so a 3x1 block gets sparks three times as large.
    addSparks(*burst, e, static_cast<float>(std::max(size.x, size.y)));
    return std::make_shared<platform::Template>(std::move(root));
}

// Nests two templates: the strand with its line becomes the prefab held by the Lightning of the
// outer node. Each node is set up before it is moved into its template, since the unique_ptr is
// empty afterwards.
std::shared_ptr<platform::Template> makeArcTemplate(const ArcEffect& e) {
    auto strand = std::make_unique<platform::Node>("ArcStrand");
    auto* line = strand->addBehaviour<platform::LineRenderer>();
    line->startWidth = e.startWidth;
    line->endWidth = e.endWidth;
    line->startColor = e.startColor;
    line->endColor = e.endColor;
    auto arc = std::make_unique<platform::Node>("Arc");
    auto* lightning = arc->addBehaviour<Lightning>();
    lightning->lightningPrefab = std::make_shared<platform::Template>(std::move(strand));
    lightning->LineCount = e.lines;
    return std::make_shared<platform::Template>(std::move(arc));
}

}  // namespace catalog
