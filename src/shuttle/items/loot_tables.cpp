/*
 * Reads the loot file and groups its entries by table name, each pointing at a template of the
 * item archive. The archive therefore has to be parsed first and passed in. A bad entry is
 * reported and left out, while the others still load.
 */
#include "shuttle/items/loot_tables.h"

#include "shuttle/items/content_reading.h"
#include "shuttle/items/loot.h"

namespace Items {
namespace {

using catalog::EntryReader;
using content_reading::amount;
using content_reading::parse;
using content_reading::Problems;
using content_reading::readText;

constexpr const char* kTablesFile = "loot/tables.json";

}  // namespace

combat::LootTables parseLootTables(const std::string& text, const ItemsContent& items,
                                   std::vector<std::string>& errors) {
    combat::LootTables out;
    Problems problems(kTablesFile, errors);
    content::JsonWithLines parsed;
    if (!parse(text, parsed, problems)) return out;
    const auto list = parsed.root.find("loot");
    const auto lines = parsed.arrays.find("loot");
    // Without the array nothing can be read, so the result is empty.
    if (list == parsed.root.end() || !list->is_array() || lines == parsed.arrays.end()) {
        problems.add(1, "no \"loot\" array");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const content::JsonElementLines& where = lines->second[i];
        if (!(*list)[i].is_object()) {
            problems.add(where.line, "a loot entry must be an object");
            continue;
        }
        EntryReader in((*list)[i], where);
        const auto table = in.text("table");
        const auto key = in.text("item");
        auto entry = std::make_shared<Loot>();
        entry->dropChance = amount(in, "dropChance", 20, false);
        // When the field is left out, overrideRarityChances stays false and the weights stay
        // empty.
        if (in.field("rarityChances", false)) {
            if (auto chances = in.numbers("rarityChances", 5)) {
                float total = 0;
                for (float c : *chances) total += c < 0 ? -1000 : c;
                if (total <= 0) {
                    in.fail("rarityChances",
                            "\"rarityChances\" must be zero or more, not all zero");
                }
                entry->overrideRarityChances = true;
                entry->RarityChances = *chances;
            }
        }
        if (key) {
            // Links to the shared template, not a copy. An item that failed to load in the archive
            // counts as unknown here too.
            entry->item = items.find(*key);
            if (!entry->item) {
                in.fail("item", "no item \"" + *key + "\" in the archive");
            } else if (entry->item->type == ItemTypes::Gadgets) {
                in.fail("item", "gadgets cannot drop: they have no mutation");
            }
        }
        // Failures from all the checks above end here, before table is dereferenced, so a refused
        // entry never creates a table.
        if (!in.ok()) {
            problems.add(in.problemLine(), in.problem());
            continue;
        }
        // The first entry of a table creates it, and entries keep their order from the file.
        // Nothing stops an item from standing in one table twice, each time with its own chance.
        out[*table].push_back(std::move(entry));
    }
    return out;
}

combat::LootTables loadLootTables(const std::string& contentDirectory, const ItemsContent& items,
                                  std::vector<std::string>& errors) {
    const auto text = readText(contentDirectory + "/" + kTablesFile);
    if (!text) {
        errors.push_back(std::string(kTablesFile) + ": cannot be read");
        return {};
    }
    return parseLootTables(*text, items, errors);
}

}  // namespace Items
