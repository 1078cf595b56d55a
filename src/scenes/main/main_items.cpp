// The items of the battle scene: the item archive and loot tables from content, installed
// before the shuttle is fitted, and the notice a collected item shows.

#include "core/common_log.h"
#include "level/inventory_snapshots.h"
#include "platform/engine.h"
#include "platform/ui/ui_builder.h"
#include "scenes/main/main_parts.h"
#include "shuttle/items/item_notice.h"
#include "shuttle/items/items_content.h"
#include "shuttle/items/loot_tables.h"

namespace scenes::main {

// Item data is loaded once and then shared: the archive node keeps the content and loot tables,
// and parts.lootTables carries the tables on to buildLevel, which passes them to the loader of the
// enemy kinds. The second builder makes a hidden button whose tap asks the notice for its
// comparison; it takes parts.helpBox, so it has to run after buildHelp.
void buildItems(platform::Scene& scene, MainParts& parts) {
    const std::string content = platform::contentDirectory();
    std::vector<std::string> errors;
    auto* archive = scene.createNode("ItemArchive")->addBehaviour<Items::ItemArchive>();
    archive->content = Items::loadItemsContent(content, errors);
    // The tables are read against the content loaded just above, so the order matters. Errors from
    // both loads are logged and don't stop the build.
    archive->lootTables = Items::loadLootTables(content, archive->content, errors);
    parts.lootTables = archive->lootTables;
    for (const std::string& e : errors) Common::DebugLogError(e);
    archive->Init();
    scene.createNode("InventorySnapshots")->addBehaviour<InventorySnapshotter>();
}

void buildItemNotice(platform::Scene& scene, MainParts& parts) {
    auto* notice = scene.createNode("ItemNotice")->addBehaviour<Items::ItemNotice>();
    platform::Button* tap = platform::ui::createButton(parts.canvas, "ItemNotice", "",
                                                       layout::kItemNotice, {620, 40}, {0, 0});
    platform::TextLabel* label = tap->node()->find("Text")->getBehaviour<platform::TextLabel>();
    label->fontSize = 18;
    notice->label = label;
    notice->helpBox = parts.helpBox;
    notice->hideTarget = tap->node();
    // The handler checks its reference on each tap, so with no notice behind it a tap does
    // nothing.
    const platform::Ref<Items::ItemNotice> shown = notice;
    tap->onClick.AddListener([shown] {
        if (Items::ItemNotice* n = shown.get()) n->ShowComparison();
    });
    tap->node()->setActive(false);
}

}  // namespace scenes::main
