// The hangar's speed goals, headless, with 500 items in the inventory: building the screen
// (the scene built, the save read, every entry made and laid out, one frame run) under 50 ms,
// and a frame of engine time while an entry is dragged over the hull view under 4 ms (drawing
// aside).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "persistence/save_file.h"
#include "persistence/stored/general_data.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/node.h"
#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"
#include "scenes/hangar/hangar_scene.h"
#include "shuttle/hangar/shuttle_menu.h"
#include "shuttle/items/items_content.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kItems = 500;

// Milliseconds as a double, so parts of a millisecond survive; whole ones would be too coarse for
// a 4 ms goal.
double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// 500 items drawn from every template in turn, the first hull and gun fitted.
void writeInventory() {
    std::vector<std::string> errors;
    const Items::ItemsContent content =
        Items::loadItemsContent(std::string(GC_SOURCE_DIR) + "/content", errors);
    Items::InstallArchive(content);
    GeneralSaver::GeneralData general;
    // The stored inventory is optional: it has to be created before the loop can count or fill it.
    general.saveInventory.emplace();
    general.itemParts = Items::ItemParts{1000, 1000, 1000, true};
    bool hull = false, gun = false;
    // A template that yields no item or no snapshot costs a try but adds nothing, so the loop
    // counts stored items and not tries. The cap of 5,000 tries ends it when too few templates
    // yield anything.
    for (int i = 0; static_cast<int>(general.saveInventory->size()) < kItems && i < 10 * kItems;
         ++i) {
        const auto& t = content.items[static_cast<std::size_t>(i) % content.items.size()];
        Items::ItemPtr m = t->Mutate(static_cast<Items::RarityTypes>(i % 5));
        if (!m) continue;
        m->isInstance = true;
        // The comma keeps both assignments under the one condition: the first hull and the first
        // gun go to socket 1, and later ones keep the socket they came with.
        if (m->type == Items::ItemTypes::Hulls && !hull) hull = true, m->Socket = 1;
        if (m->type == Items::ItemTypes::Guns && !gun) gun = true, m->Socket = 1;
        // The snapshot is what gets saved, so the socket and the instance flag must be set before
        // it is taken.
        if (auto s = m->Reflection()) general.saveInventory->push_back(*s);
    }
    SaveFile::write("general.save", general);
}

// Corners 0 and 2 must be diagonal opposites: (10, 10) and (30, 20) give (20, 15). The node must
// have a RectTransform, as the pointer is used unchecked.
glm::vec2 centre(const platform::Node* n) {
    const auto c = n->getBehaviour<platform::RectTransform>()->worldCorners();
    return (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / "gc-hangar-bench";
    // Leftovers of an interrupted run would change what the scene loads, so the folder is emptied
    // here as well as at the end.
    std::filesystem::remove_all(dir);
    platform::files::setDataDirectory(dir);
    platform::SpriteLibrary::instance().loadFolder(std::string(GC_SOURCE_DIR) + "/content/shapes");
    platform::Engine engine(1);
    writeInventory();
    scenes::registerHangarScene(engine);

    // The clock starts after the sprites are loaded and the inventory is written, so neither
    // counts towards the 50 ms.
    const Clock::time_point build = Clock::now();
    engine.loadScene("Hangar");
    engine.frame(0);
    engine.frame(1.0f / 60);
    const double buildMs = since(build);
    engine.input().beginFrame();

    std::size_t entries = 0;
    for (Items::ItemTypes t :
         {Items::ItemTypes::Guns, Items::ItemTypes::Gadgets, Items::ItemTypes::Hulls}) {
        entries += Items::HangarLists::shuttleMenu->entries(t).size();
    }
    // Drag the first gun of the column over the hull view, near its socket, for 300 frames.
    platform::Node* guns = engine.activeScene().find("Canvas/Menu/GunsView/Guns");
    // A missing column or an empty one gives null, which the check below turns into a failed run.
    platform::Node* gun = guns && guns->childCount() ? guns->child(0) : nullptr;
    platform::Node* socket = engine.activeScene().find("Canvas/Hull/GunSocket1");
    if (!gun || !socket) {
        std::printf("no gun entry or socket to drag to\n");
        return 1;
    }
    const glm::vec2 from = centre(gun);
    const glm::vec2 to = centre(socket) + glm::vec2(90, 40);
    platform::Input& input = engine.input();
    input.mouseMove(from);
    // The press gets a frame of its own at the entry's centre, before the pointer starts to
    // travel.
    input.mouseButton(0, true);
    engine.frame(1.0f / 60);
    input.beginFrame();
    std::vector<double> frames;
    for (int i = 1; i <= 300; ++i) {
        // The pointer travels for 30 frames and then stays over the target: i = 15 gives 0.5, and
        // from i = 30 on it is 1. The offset of 20 * (i % 7) still moves it up and down between 0
        // and 120, so no frame sees a resting pointer.
        const float t = std::min(1.0f, static_cast<float>(i) / 30);
        input.mouseMove(from + (to - from) * t + glm::vec2(0, 20 * static_cast<float>(i % 7)));
        const Clock::time_point f = Clock::now();
        engine.frame(1.0f / 60);
        frames.push_back(since(f));
        input.beginFrame();
    }
    // Read while the button is still down; after the release there would be no drag to see.
    const bool dragging = Items::HangarLists::dragged.get() != nullptr;
    input.mouseButton(0, false);
    engine.frame(1.0f / 60);

    // Sorted, the last time is the worst, and index 150 of 300 is the upper of the two middle
    // ones.
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames) sum += f;
    const double mean = sum / static_cast<double>(frames.size());
    const double worst = frames.back();
    std::printf("hangar with %d items (%zu entries): building the screen %.1f ms (goal 50)\n",
                kItems, entries, buildMs);
    std::printf(
        "frame while dragging (engine time, %zu frames): mean %.3f ms, median %.3f ms, "
        "worst %.3f ms (goal 4)%s\n",
        frames.size(), mean, frames[frames.size() / 2], worst,
        dragging ? "" : " -- the drag did not start");
    std::filesystem::remove_all(dir);
    // The slowest frame, not the mean, is held to 4 ms, and a drag that never started fails the
    // run however fast the frames were.
    return buildMs < 50 && worst < 4 && dragging ? 0 : 1;
}
