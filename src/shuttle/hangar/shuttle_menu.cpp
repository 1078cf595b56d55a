/*
 * Runs the hangar screen from load to exit. On awake it loads the general save, builds the current
 * ship, places socket markers on the hull picture, then creates one entry per inventory item and
 * seats the fitted ones on their markers. The Stuff lists are the shared state: one list holds the
 * markers by socket index, another those still free, and the build must agree with both. Leaving
 * goes through a single delayed task that ends in load(), which writes the build first if asked.
 */
#include "shuttle/hangar/shuttle_menu.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <map>

#include "core/common_log.h"
#include "core/common_state.h"
#include "enemies/level_manager.h"
#include "help/simple_help_box.h"
#include "persistence/saves/general_saver.h"
#include "persistence/saves/save_guard.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "presentation/circle_transition.h"
#include "presentation/hud_widgets.h"
#include "shuttle/hangar/edit_menu.h"
#include "shuttle/items/item_parts_rules.h"
#include "shuttle/items/items_content.h"

namespace Items {

// Leaves shuttleMenu alone, so awake can register the screen before calling this.
void HangarLists::Clear() {
    GadgetsDraggers.clear();
    WeaponsDraggers.clear();
    dragged = nullptr;
}

// Empty pointers go last, and items equal in rank and price keep their order. Rank 2 at 10, rank 5
// at 30 and rank 5 at 40 come out as 5 at 40, 5 at 30, 2 at 10.
void SortForHangar(std::vector<ItemPtr>& items) {
    std::stable_sort(items.begin(), items.end(), [](const ItemPtr& a, const ItemPtr& b) {
        if (!a || !b) return static_cast<bool>(a);
        if (a->Rank() != b->Rank()) return a->Rank() > b->Rank();
        return a->Price() > b->Price();
    });
}

// The lists and references reset here are static and outlive a screen, so what an earlier visit
// left must go before new entries are made.
void ShuttleMenu::awake() {
    HangarLists::shuttleMenu = this;
    HangarLists::Clear();
    recycledItem = nullptr;
    ShuttleMenuItem::hiddenHull = nullptr;
    Stuff::FreeData();
    Common::alwaysActiveMono = this;
    if (helpBox.get()) Common::helpBox = helpBox;
    // A counter's button is on its node or on the panel it sits in.
    auto buttonOf = [](MoneyLerp* counter) -> platform::Button* {
        if (!counter) return nullptr;
        if (auto* b = counter->node()->getBehaviour<platform::Button>()) return b;
        platform::Node* panel = counter->node()->parent();
        return panel ? panel->getBehaviour<platform::Button>() : nullptr;
    };
    state_->gunBtn = buttonOf(gunDetails.get());
    state_->hullBtn = buttonOf(hullDetails.get());
    state_->gadgetBtn = buttonOf(gadgetDetails.get());
    if (platform::RectTransform* zone = editBlockPanel.get())
        state_->editAnim = zone->node()->getBehaviour<platform::Animator>();
    if (platform::RectTransform* zone = recycleBlockPanel.get())
        state_->recycleAnim = zone->node()->getBehaviour<platform::Animator>();
    if (ItemArchive* archive = itemArchive.get()) archive->Init();
    // The build and the balance come from the general save, as the battle left it.
    Stuff::generalData = &GeneralSaver::LoadData(GeneralSaver::kFileName, true, false);
    for (int id = 0; id < 3; ++id) UpdateWindow(id);
    // The order matters: the markers are placed from the hull of the loaded build, and
    // LoadInventory can seat an item only on a marker that exists.
    Stuff::LoadBuild();
    InitHullSocketsInMenu(Stuff::currentBuild.get());
    LoadInventory();
}

void ShuttleMenu::update() {
    if (platform::Node* buttons = recycleButtons.get()) {
        const bool waiting = recycledItem.get() != nullptr;
        // Switches the node only on a change, not on every frame.
        if (buttons->activeSelf() != waiting) buttons->setActive(waiting);
    }
    if (Stuff::generalData && Stuff::generalData->itemParts &&
        Stuff::generalData->itemParts->IsDirty) {
        ApplyToLabels(*Stuff::generalData->itemParts, gunDetails.get(), hullDetails.get(),
                      gadgetDetails.get(), 4);
    } else if (Stuff::generalData && !Stuff::generalData->itemParts) {
        // A save without a parts record gets one with zeros. The counters are not written in this
        // pass, as the two branches exclude each other.
        Stuff::SetItemParts(ItemParts{0, 0, 0, true});
    }
}

// Searches the whole scene and recognises an entry by its handle's normal parent, not by where its
// node hangs now. Entries about to be destroyed are left out, so they take up no slot in the
// column.
std::vector<ShuttleMenuItem*> ShuttleMenu::entries(ItemTypes type) const {
    std::vector<ShuttleMenuItem*> out;
    const auto index = static_cast<std::size_t>(type);
    platform::RectTransform* column = index < Contents.size() ? Contents[index].get() : nullptr;
    if (!column) return out;
    // An entry away from its column (on a socket, in a zone) still belongs to it.
    std::vector<ShuttleMenuItem*> all;
    node()->scene()->root()->getBehavioursInChildren<ShuttleMenuItem>(all, true);
    for (ShuttleMenuItem* entry : all) {
        DragNDropper* handle = entry->dragItem.get();
        if (handle && handle->normalParent() == column->node() && !handle->destroyed() &&
            !entry->node()->destroyRequested()) {
            out.push_back(entry);
        }
    }
    // The search returns entries in tree order, which changes as they are dragged about.
    std::sort(out.begin(), out.end(), [](const ShuttleMenuItem* a, const ShuttleMenuItem* b) {
        return a->order < b->order;
    });
    return out;
}

// Sorts the shared inventory in place, then makes an entry per item and restores its seat. An item
// whose seat cannot be restored stays in its column as unfitted.
void ShuttleMenu::LoadInventory() {
    SortForHangar(Stuff::inventory);
    int order = 0;
    std::map<std::string, int, std::less<>> seen;
    for (const ItemPtr& item : Stuff::inventory) {
        if (!item) continue;
        const auto index = static_cast<std::size_t>(item->type);
        platform::RectTransform* column = index < Contents.size() ? Contents[index].get() : nullptr;
        if (!column || !ItemPrefab) continue;
        ShuttleMenuItem* entry = ItemPrefab(column->node());
        if (!entry) continue;
        // One count runs through all three columns, so a column's numbers may have gaps, such as
        // 0, 3, 4, but still rise in list order.
        entry->order = order++;
        entry->ApplyItem(item);
        // Scripts and tests name entries by their item: "pulse_blaster", "pulse_blaster_2".
        const std::string key = item->key.empty() ? "item" : item->key;
        const int n = ++seen[key];
        entry->node()->setName(n == 1 ? key : key + "_" + std::to_string(n));
        DragNDropper* handle = entry->dragItem.get();
        if (handle) handle->startStep();
        if (item->type == ItemTypes::Gadgets) HangarLists::GadgetsDraggers.emplace_back(handle);
        if (item->type == ItemTypes::Guns) HangarLists::WeaponsDraggers.emplace_back(handle);
        // Sockets are saved counting from 1, and 0 means not fitted; socket 3 is slot 2 below.
        if (item->Socket == 0) continue;
        // A hull sits on no marker, so the socket search below does not apply to it.
        if (item->type == ItemTypes::Hulls) {
            entry->ApplyHullToBuild();
            continue;
        }
        const bool gun = item->type == ItemTypes::Guns;
        auto& all = gun ? Stuff::WeaponSockets : Stuff::GadgetSockets;
        auto& free = gun ? Stuff::currentHullWeaponSockets : Stuff::currentHullGadgetSockets;
        const auto slot = static_cast<std::size_t>(item->Socket - 1);
        platform::Node* marker = slot < all.size() ? all[slot].get() : nullptr;
        // The marker must exist and still be in the free list; an entry seated earlier may have
        // taken it.
        const bool markerFree =
            marker && std::any_of(free.begin(), free.end(),
                                  [marker](const auto& ref) { return ref.get() == marker; });
        // Two items saved in one socket: the build holds the later of the list, as the
        // battle fits it; the other goes back to its column.
        const Item* fitted = nullptr;
        // The slot comes from the save, so it is checked before it indexes the build's arrays.
        if (Stuff::currentBuild && slot < kSocketsPerKind) {
            fitted = gun ? static_cast<const Item*>(Stuff::currentBuild->guns[slot].get())
                         : Stuff::currentBuild->gadgets[slot].get();
        }
        // If two guns are saved in socket 2 and guns[1] holds the second, the first ends here with
        // socket 0. If the build holds this very item but it has no free marker, for example
        // socket 3 on a hull with two, the build's slot is emptied as well, so that build and
        // screen agree.
        if (!markerFree || (fitted && fitted != item.get())) {
            if (fitted == item.get()) {
                if (gun) {
                    Stuff::currentBuild->guns[slot].reset();
                } else {
                    Stuff::currentBuild->gadgets[slot].reset();
                }
            }
            item->Socket = 0;
            continue;
        }
        // The emptiness check is turned off because the marker was found free just above.
        entry->ApplySocket(marker, true, false);
    }
    // The screen opens with every entry in its place.
    state_->snapLayout = true;
    for (int id = 0; id < 3; ++id) UpdateWindow(id);
    // Later layouts are no longer asked to snap.
    state_->snapLayout = false;
}

// The id is both the index into Contents and the ItemTypes value. Call this again whenever a
// column gains or loses an entry, since positions are worked out from the entries present at the
// time.
void ShuttleMenu::UpdateWindow(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= Contents.size()) return;
    platform::RectTransform* column = Contents[static_cast<std::size_t>(id)].get();
    if (!column) return;
    std::size_t shown = 0;
    for (ShuttleMenuItem* entry : entries(static_cast<ItemTypes>(id))) {
        DragNDropper* handle = entry->dragItem.get();
        // The hull in use is skipped without counting, so the next entry moves up and leaves no
        // gap.
        if (!handle || handle == ShuttleMenuItem::hiddenHull.get()) continue;
        // Half a pitch puts the entry's centre in its slot: with a pitch of 60 the entries lie at
        // -30, -90 and -150.
        handle->SetMenuPosition({0, -def.entryPitch * (static_cast<float>(shown) + 0.5f)},
                                state_->snapLayout);
        ++shown;
    }
    // The column fits its entries only from a few on, so that a short one keeps its place.
    const platform::Node* view = column->node()->parent();
    const auto* viewport = view ? view->getBehaviour<platform::RectTransform>() : nullptr;
    const float least = viewport ? viewport->height() : column->height();
    // With a pitch of 60, a threshold of 5 and a view 280 high, four entries leave the column at
    // 280 and five make it 300.
    if (static_cast<int>(shown) >= def.minElementsToStartStretching) {
        column->setHeight(std::max(least, def.entryPitch * static_cast<float>(shown)));
    } else {
        column->setHeight(least);
    }
}

// Scales the socket's position, mirrors it through the hull picture's centre and turns it with the
// picture. With scale 6.5 and centre (100, 50), socket (2, -4) lands at (87, 76) unrotated, and at
// (74, 37) when the picture is turned by 90 degrees. Without a picture the result is the origin.
glm::vec3 ShuttleMenu::GetSocketPositionInGUI(glm::vec2 position) const {
    const platform::Image* hull = hullRenderer.get();
    if (!hull) return {0, 0, 0};
    const glm::vec3 centre = hull->node()->position();
    const glm::vec2 q = glm::vec2(centre) - position * def.SpawnSocketMagicConstant;
    const float angle = glm::radians(hull->node()->rotation());
    const glm::vec2 r = q - glm::vec2(centre);
    const glm::vec2 turned{r.x * std::cos(angle) - r.y * std::sin(angle),
                           r.x * std::sin(angle) + r.y * std::cos(angle)};
    return {glm::vec2(centre) + turned, 0};
}

// Returns null when the hull picture, the builder or the built marker is absent; callers must test
// for it.
platform::Node* ShuttleMenu::SpawnSocket(
    glm::vec2 position, const std::function<platform::Node*(platform::Node*)>& make,
    glm::vec2 offset) {
    platform::Image* hull = hullRenderer.get();
    if (!hull || !make) return nullptr;
    platform::Node* marker = make(hull->node());
    if (!marker) return nullptr;
    marker->setPosition(GetSocketPositionInGUI(position));
    if (auto* rect = marker->getBehaviour<platform::RectTransform>()) {
        // Added after the position is set, which would otherwise overwrite it. The offset is
        // neither scaled nor turned with the hull.
        rect->setAnchoredPosition(rect->anchoredPosition() + offset);
    }
    return marker;
}

// Moves the markers that exist and makes the ones that lack: with two gun markers and a hull of
// three gun sockets, two are moved and GunSocket3 is made. Markers beyond the hull's sockets are
// not touched here. Without a build or hull nothing changes.
void ShuttleMenu::InitHullSocketsInMenu(const ShuttleBuild* build) {
    if (!build || !build->hull) return;
    const Hull& hull = *build->hull;
    if (platform::Image* image = hullRenderer.get()) {
        image->sprite = platform::SpriteLibrary::instance().get(hull.previewSprite);
    }
    auto place = [this](platform::Node* marker, glm::vec2 at, glm::vec2 offset) {
        if (!marker) return;
        marker->setPosition(GetSocketPositionInGUI(at));
        if (auto* rect = marker->getBehaviour<platform::RectTransform>()) {
            rect->setAnchoredPosition(rect->anchoredPosition() + offset);
        }
    };
    for (std::size_t i = 0; i < Stuff::GadgetSockets.size() && i < hull.GadgetSockets.size(); ++i)
        place(Stuff::GadgetSockets[i].get(), hull.GadgetSockets[i], {0, 0});
    for (std::size_t i = 0; i < Stuff::WeaponSockets.size() && i < hull.GunSockets.size(); ++i)
        place(Stuff::WeaponSockets[i].get(), hull.GunSockets[i], def.weaponSocketOffset);
    for (std::size_t i = Stuff::GadgetSockets.size(); i < hull.GadgetSockets.size(); ++i) {
        platform::Node* marker = SpawnSocket(hull.GadgetSockets[i], emptyGadgetSocket, {0, 0});
        // Stops instead of skipping, because a marker's index in the list is its socket number; a
        // gap would shift the ones after it.
        if (!marker) break;
        marker->setName("GadgetSocket" + std::to_string(i + 1));
        // A new marker is empty, so it joins the free list as well as the list of all markers.
        Stuff::currentHullGadgetSockets.emplace_back(marker);
        Stuff::GadgetSockets.emplace_back(marker);
    }
    for (std::size_t i = Stuff::WeaponSockets.size(); i < hull.GunSockets.size(); ++i) {
        platform::Node* marker =
            SpawnSocket(hull.GunSockets[i], emptyWeaponSocket, def.weaponSocketOffset);
        if (!marker) break;
        marker->setName("GunSocket" + std::to_string(i + 1));
        Stuff::currentHullWeaponSockets.emplace_back(marker);
        Stuff::WeaponSockets.emplace_back(marker);
    }
}

// Takes the colour from the counter's own label, so both match; a fixed yellow stands in when the
// counter or its label is absent.
glm::vec4 ShuttleMenu::GetItemPartColor(ItemTypes type) const {
    const MoneyLerp* counter = type == ItemTypes::Guns      ? gunDetails.get()
                               : type == ItemTypes::Gadgets ? gadgetDetails.get()
                               : type == ItemTypes::Hulls   ? hullDetails.get()
                                                            : nullptr;
    const platform::TextLabel* text = counter ? counter->UIText.get() : nullptr;
    return text ? text->color : glm::vec4(1, 0.92f, 0.016f, 1);
}

platform::Button* ShuttleMenu::buttonOfKind(ItemTypes type) const {
    switch (type) {
        case ItemTypes::Guns:
            return state_->gunBtn.get();
        case ItemTypes::Gadgets:
            return state_->gadgetBtn.get();
        case ItemTypes::Hulls:
            return state_->hullBtn.get();
    }
    // Reached by a value outside the three kinds.
    return nullptr;
}

void ShuttleMenu::RecycleSelected() {
    ShuttleMenuItem* waiting = recycledItem.get();
    if (!waiting) return;
    // Emptied before the sale, so that nothing run by Sell() still finds an entry waiting.
    recycledItem = nullptr;
    waiting->Sell();
}

// Only hides the zone; an entry waiting in recycledItem stays there.
void ShuttleMenu::HideRecycle() {
    if (platform::Animator* zone = state_->recycleAnim.get()) zone->SetBool("Visible", false);
}

void ShuttleMenu::ClearInventory() {
    Stuff::ClearInventory();
}

void ShuttleMenu::ApplyEverything() {
    if (!Stuff::generalData) {
        Stuff::generalData = &GeneralSaver::LoadData(GeneralSaver::kFileName, true, false);
    }
    // The build must be applied before the data is collected, and collected before it is written,
    // or the save would miss the latest fitting.
    Stuff::ApplyBuild();
    GeneralSaver::CollectData(*Stuff::generalData, false);
    if (saves::WriteOrTell(GeneralSaver::kFileName, *Stuff::generalData,
                           saves::SaveKind::General)) {
        Common::DebugLog("Hangar: build saved with " + std::to_string(Stuff::inventory.size()) +
                         " items");
    }
    Stuff::FreeData();
}

// Both parameters are taken by value because the coroutine keeps them across the wait; a reference
// to a caller's temporary would be dangling by then.
platform::Task ShuttleMenu::later(float seconds, std::function<void()> act) {
    co_await platform::wait::seconds(seconds);
    act();
}

void ShuttleMenu::GoToLevelSelect() {
    if (platform::Image* hull = hullRenderer.get()) {
        // The closing circle is optional: without a trigger the scene still loads after the delay.
        if (auto* trigger = hull->node()->getBehaviour<CircleTransitionTrigger>())
            trigger->SelectThis();
    }
    // Drops a departure already under way, so a second press starts the wait again and does not
    // leave two loads pending.
    stopTask(state_->leaving);
    state_->leaving = startTask(later(def.levelSelectDelay, [this] { load("LevelSelect"); }));
}

void ShuttleMenu::LoadShipAndLevel() {
    // These statics carry the choice into the next scene, so they are set before the load is
    // scheduled.
    Common::LoadShipAndLevel = true;
    Common::endlessMode = true;
    LevelManager::chosenLevel = {.endless = true, .number = 0};
    stopTask(state_->leaving);
    state_->leaving = startTask(later(def.endlessDelay, [this] { load("Main"); }));
}

void ShuttleMenu::SaveAndLeave() {
    // Set before leaving, since load() reads it when the delay is over.
    state_->saveWhenLeaving = true;
    LeaveScene();
}

void ShuttleMenu::load(const std::string& scene) {
    // Has to come before loadScene, while this screen and its build still exist. Leaving without
    // the flag writes nothing here.
    if (state_->saveWhenLeaving) ApplyEverything();
    platform::engine().loadScene(scene);
}

void ShuttleMenu::LeaveScene() {
    if (!Common::endlessMode) {
        GoToLevelSelect();
        return;
    }
    stopTask(state_->leaving);
    // Endless mode waits twice, here and again in LoadShipAndLevel: 1.1 + 1.15 = 2.25 seconds with
    // the default delays.
    state_->leaving = startTask(later(def.levelSelectDelay, [this] { LoadShipAndLevel(); }));
}

}  // namespace Items
