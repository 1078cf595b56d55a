/*
 * Turns the JSON text of the drops file into ready pickup templates. loadLootContent reads the
 * file and hands its text to parseLootContent, which builds a Cog template for each valid money
 * drop, sorts them by value and then builds the optional repair kit. Both kinds go through pickup,
 * which makes the node, sprite and behaviour. Problems are collected with their line numbers
 * rather than thrown, so a bad number costs only its default and a bad money drop only itself.
 */
#include "combat/loot/loot_content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "combat/loot/collectable.h"
#include "help/content_problems.h"
#include "help/json_lines.h"
#include "platform/node.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace loot {
namespace {

constexpr const char* kFile = "drops.json";

using content::Problems;

/// A positive number of an object, or the fallback with a problem.
float positive(const nlohmann::json& object, const char* key, float fallback, int line,
               Problems& problems) {
    // A missing key is allowed and gives the fallback silently; a wrong type, zero or a negative
    // number gives it with a problem.
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number() || it->get<float>() <= 0) {
        problems.add(line, std::string("\"") + key + "\" must be a number above zero");
        return fallback;
    }
    return it->get<float>();
}

// Builds a one-node template and also returns its behaviour through the reference, so the caller
// can still set fields on it. That pointer belongs to the template's node and must not be used
// once the template is gone.
template <class T>
std::shared_ptr<platform::Template> pickup(const char* name, const char* sprite, float scale,
                                           glm::vec4 color, T*& behaviour) {
    auto root = std::make_unique<platform::Node>(name);
    root->setLocalScale({scale, scale, scale});
    auto* renderer = root->addBehaviour<platform::SpriteRenderer>();
    renderer->sprite = platform::SpriteLibrary::instance().get(sprite);
    renderer->color = color;
    renderer->sortingOrder = 18;
    behaviour = root->addBehaviour<T>();
    behaviour->def.scaleDownOnApproach = true;
    return std::make_shared<platform::Template>(std::move(root));
}

}  // namespace

LootContent parseLootContent(const std::string& text, std::vector<std::string>& errors) {
    LootContent out;
    Problems problems(kFile, errors);
    content::JsonWithLines parsed;
    std::string error;
    int line = 0;
    // Text that does not parse gives one problem and empty content.
    if (!content::parseJsonWithLines(text, parsed, error, line)) {
        problems.add(line, error);
        return out;
    }
    const nlohmann::json& root = parsed.root;
    auto cogs = root.find("cogs");
    // Without a filled "cogs" array the result is empty, and the repair kit is not read either.
    if (!root.is_object() || cogs == root.end() || !cogs->is_array() || cogs->empty()) {
        problems.add(1, "\"cogs\" must be an array of money drops");
        return out;
    }
    const std::vector<content::JsonElementLines>& lines = parsed.arrays["cogs"];
    std::vector<std::pair<int, std::shared_ptr<platform::Template>>> byValue;
    for (std::size_t i = 0; i < cogs->size(); ++i) {
        const nlohmann::json& entry = (*cogs)[i];
        const int at = i < lines.size() ? lines[i].line : 1;
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        // Only JSON integers pass: 5 is accepted, while 5.0, 2.5 and "5" are refused. The entry is
        // skipped and the loop goes on.
        if (!entry.is_object() || value == entry.end() || !value->is_number_integer() ||
            value->get<int>() <= 0) {
            problems.add(at, "a money drop needs a whole \"value\" above zero");
            continue;
        }
        const float scale = positive(entry, "scale", 0.3f, at, problems);
        Cog* cog = nullptr;
        auto made = pickup<Cog>("Cog", "coin", scale, {1, 0.85f, 0.3f, 1}, cog);
        cog->value = value->get<int>();
        // The behaviour's own default is the fallback, so an absent key leaves the field as it
        // was.
        cog->def.lifeTime = positive(entry, "lifeTime", cog->def.lifeTime, at, problems);
        cog->def.followSpeed = positive(entry, "followSpeed", cog->def.followSpeed, at, problems);
        // The value is kept beside the template because the sort below needs it.
        byValue.emplace_back(cog->value, std::move(made));
    }
    // Gives the ascending order LootContent promises, whatever the order in the file: 10, 1, 5
    // becomes 1, 5, 10. Equal values keep their file order.
    std::stable_sort(byValue.begin(), byValue.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [value, made] : byValue) out.cogs.push_back(std::move(made));

    // The kit is optional; when it is absent or not an object, repairKit stays null.
    if (auto kit = root.find("repairKit"); kit != root.end()) {
        const int at = parsed.members["repairKit"].line;
        if (!kit->is_object()) {
            problems.add(at, "\"repairKit\" must be an object");
        } else {
            RepairComplect* repair = nullptr;
            out.repairKit =
                pickup<RepairComplect>("RepairKit", "ui_heart", 0.35f, {0.4f, 1, 0.5f, 1}, repair);
            repair->healPercent = positive(*kit, "healPercent", repair->healPercent, at, problems);
            repair->def.lifeTime = positive(*kit, "lifeTime", repair->def.lifeTime, at, problems);
        }
    }
    return out;
}

LootContent loadLootContent(const std::string& contentDirectory, std::vector<std::string>& errors) {
    std::ifstream file(contentDirectory + "/loot/" + kFile, std::ios::binary);
    // An unreadable file is reported without a line number and gives empty content.
    if (!file) {
        errors.push_back(std::string(kFile) + ": cannot be read");
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    return parseLootContent(text.str(), errors);
}

}  // namespace loot
