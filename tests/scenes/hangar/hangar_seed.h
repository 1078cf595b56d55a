#pragma once
// A general save as several battles would have left it: the scout hull and pulse blaster
// fitted, a plasma spitter, a twin laser and a warden hull in store, and some gun parts.

#include <string>
#include <utility>
#include <vector>

#include "persistence/save_file.h"
#include "persistence/stored/general_data.h"
#include "platform/render/sprite.h"
#include "shuttle/items/items_content.h"
#include "shuttle/items/stuff.h"

namespace hangar_test {

/// (content key, socket) of the seeded inventory, in stored order.
inline const std::vector<std::pair<std::string, int>> kSeeded{{"scout_hull", 1},
                                                              {"pulse_blaster", 1},
                                                              {"plasma_spitter", 0},
                                                              {"twin_laser", 0},
                                                              {"warden_hull", 0}};

/// The game's item archive, installed into Stuff.
inline Items::ItemsContent installGameItems() {
    platform::SpriteLibrary::instance().loadFolder(std::string(GC_SOURCE_DIR) + "/content/shapes");
    std::vector<std::string> errors;
    Items::ItemsContent content =
        Items::loadItemsContent(std::string(GC_SOURCE_DIR) + "/content", errors);
    Items::InstallArchive(content);
    return content;
}

/// Writes general.save into the current data directory.
inline void writeSeededSave(int gunParts) {
    const Items::ItemsContent content = installGameItems();
    GeneralSaver::GeneralData general;
    general.saveInventory.emplace();
    general.itemParts = Items::ItemParts{gunParts, 0, 0, true};
    for (const auto& [key, socket] : kSeeded) {
        const std::shared_ptr<Items::Item> t = content.find(key);
        if (!t) continue;
        Items::ItemPtr m = t->Mutate(Items::RarityTypes::Common);
        m->Socket = socket;
        m->isInstance = true;
        if (auto s = m->Reflection()) general.saveInventory->push_back(*s);
    }
    SaveFile::write("general.save", general);
}

}  // namespace hangar_test
