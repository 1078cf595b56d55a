#pragma once
// The authored item archive (content/items/items.json): the rarities with their colours and
// names, every item template with its stats, sprite, two-language name and help text, the
// pickup an item drop becomes and the default inventory.

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/loot_templates.h"
#include "help/multi_lang.h"
#include "platform/behaviour.h"
#include "shuttle/items/item.h"

namespace Items {

struct ItemsContent {
    /// In archive order: an item's position is its ID in saves, so entries are only appended.
    std::vector<std::shared_ptr<Item>> items;
    std::vector<std::shared_ptr<Item>> defaultInventory;
    std::vector<glm::vec4> rarityColors;
    std::vector<MLString> rarityNames;
    std::shared_ptr<const platform::Template> pickup;

    /// The template of that content key; null when there is none.
    std::shared_ptr<Item> find(std::string_view key) const;
};

/// Reads items/items.json under the content folder; problems go to errors as
/// "items/items.json:LINE: message". Entries with a problem are left out.
ItemsContent loadItemsContent(const std::string& contentDirectory,
                              std::vector<std::string>& errors);
ItemsContent parseItemsContent(const std::string& text, const std::string& contentDirectory,
                               std::vector<std::string>& errors);

/// Installs the archive into Stuff and the item drops into the entities' loot.
void InstallArchive(const ItemsContent& content);

}  // namespace Items

namespace Items {

/// The scene's holder of the authored item tables; Init installs them into Stuff before
/// anything of the scene reads it.
class ItemArchive : public platform::Cloneable<ItemArchive> {
  public:
    std::string_view typeName() const override { return "ItemArchive"; }
    ItemsContent content;
    /// The loot tables naming the archive's items, by name.
    combat::LootTables lootTables;
    void Init() { InstallArchive(content); }
};

}  // namespace Items
