/*
 * Fills the hangar's edit panel for one entry and pays for upgrades of its item. currentMenuItem
 * selects the entry and has to be set before ShowMenu(), because UpdateMenu() derives the texts,
 * colours and button state from it. An upgrade changes the parts balance and the item first and
 * then goes through UpdateMenu() again, so the panel shows the new numbers. The hull in use can be
 * shown too, but it is not sent back to the column.
 */
#include "shuttle/hangar/edit_menu.h"

#include <vector>

#include "core/common_log.h"
#include "help/simple_help_box.h"
#include "platform/node.h"
#include "platform/render/sprite.h"
#include "shuttle/hangar/shuttle_menu.h"
#include "shuttle/items/item_parts_rules.h"

namespace Items {

// Splits a stats table into three texts with one line per row in each, so the columns stay level.
// With separator "|", "Speed|10|12" gives "Speed", "10" and "12"; "A|B|10|12" gives the name
// "A|B"; a lone "Armour" leaves the other two lines blank.
EditMenu::StatColumns EditMenu::SplitStats(const std::string& table, const std::string& separator) {
    StatColumns out;
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find('\n', start);
        if (end == std::string::npos) end = table.size();
        std::string row = table.substr(start, end - start);
        start = end + 1;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.empty()) continue;
        std::vector<std::string> cells;
        for (std::size_t at = 0;;) {
            // An empty separator would be found at the same place for ever, so the whole row is
            // then taken as one cell.
            const std::size_t cut = separator.empty() ? std::string::npos : row.find(separator, at);
            cells.push_back(
                row.substr(at, cut == std::string::npos ? std::string::npos : cut - at));
            if (cut == std::string::npos) break;
            at = cut + separator.size();
        }
        // A name may itself hold the separator: the values are the last cells.
        const std::size_t valueCells = cells.size() >= 3 ? 2 : cells.size() - 1;
        std::string name;
        for (std::size_t i = 0; i + valueCells < cells.size(); ++i)
            name += (i ? separator : "") + cells[i];
        out.names += name + "\n";
        out.values += (valueCells >= 1 ? cells[cells.size() - valueCells] : "") + "\n";
        out.next += (valueCells == 2 ? cells.back() : "") + "\n";
    }
    return out;
}

Item* EditMenu::currentItem() const {
    const ShuttleMenuItem* entry = currentMenuItem.get();
    return entry ? entry->thisItem.get() : nullptr;
}

// Both pointers must exist before the comparison; otherwise an entry without a handle would match
// an absent hidden hull.
bool EditMenu::showsHullInUse() const {
    const ShuttleMenuItem* entry = currentMenuItem.get();
    const DragNDropper* hidden = ShuttleMenuItem::hiddenHull.get();
    return entry && hidden && entry->dragItem.get() == hidden;
}

void EditMenu::startStep() {
    if (state_->init) return;
    state_->init = true;
    // Guarded by init, so the extra parts are added to the balance once per menu.
    if (addMoney != glm::ivec3(0)) {
        ItemParts parts = Stuff::GetItemParts() + PartsFromVector(addMoney);
        parts.IsDirty = true;
        Stuff::SetItemParts(parts);
    }
    if (platform::Image* bg = gradePriceBGpanel.get()) state_->normalBGPanelColor = bg->color;
    // The label texts serve as prefixes and are copied before UpdateMenu() first overwrites them.
    // "Rank" becomes "Rank 7", and the next update starts from "Rank" again instead of adding to
    // "Rank 7".
    if (platform::TextLabel* t = itemPriceText.get()) state_->startPriceText = t->text();
    if (platform::TextLabel* t = itemRankText.get()) state_->startRankText = t->text();
}

void EditMenu::ShowMenu() {
    state_->shown = true;
    if (platform::Animator* body = menuBody.get()) {
        body->node()->setActive(true);
        body->SetBool("Visible", true);
    }
    UpdateMenu();
}

// Also forgets the entry, so a caller that still needs it must read currentMenuItem first.
void EditMenu::HideMenu() {
    state_->shown = false;
    if (platform::Animator* body = menuBody.get()) {
        body->SetBool("Visible", false);
        body->node()->setActive(false);
    }
    currentMenuItem = nullptr;
}

// Without an item it returns early and leaves the earlier texts in place.
void EditMenu::UpdateMenu() {
    startStep();
    Item* item = currentItem();
    if (!item) return;
    if (platform::Image* hull = currentHullImage.get()) {
        const bool inUse = showsHullInUse();
        hull->node()->setActive(inUse);
        if (inUse) hull->sprite = platform::SpriteLibrary::instance().get(item->previewSprite);
    }
    auto set = [](const platform::Ref<platform::TextLabel>& label, const std::string& text) {
        if (platform::TextLabel* t = label.get()) t->setText(text);
    };
    set(itemLevelText, std::to_string(item->level));
    set(itemRankText, state_->startRankText + " " + ApplyDecimalsRule(item->Rank(), 4));
    set(itemPriceText, state_->startPriceText + " " + ApplyDecimalsRule(item->Price(), 4));
    const int parts = GetValueForType(Stuff::GetItemParts(), *item);
    const int price = item->GetGradePrice();
    set(thesePartsCount, ApplyDecimalsRule(parts, 4));
    set(gradePriceText, ApplyDecimalsRule(price, 4));
    set(itemNameText, item->GetName());
    ShuttleMenu* menu = HangarLists::shuttleMenu.get();
    // Falls back to a fixed yellow when there is no hangar menu to ask.
    const glm::vec4 kind =
        menu ? menu->GetItemPartColor(item->type) : glm::vec4(1, 0.92f, 0.016f, 1);
    if (platform::TextLabel* t = thesePartsCount.get()) t->color = kind;
    if (platform::TextLabel* t = gradePriceText.get()) t->color = kind;
    // Compares the balance for this item's type only. Having exactly the price is enough.
    const bool affordable = parts >= price;
    if (platform::Image* bg = gradePriceBGpanel.get())
        bg->color = affordable ? state_->normalBGPanelColor : gradeUnavailablePanelColor;
    // Has to come after the colouring by type above, which it overrides for the price.
    if (!affordable) {
        if (platform::TextLabel* t = gradePriceText.get()) t->color = gradePriceUnavailableColor;
    }
    if (platform::Button* b = gradeButton.get()) b->setInteractable(affordable);
    SimpleHelp::SimpleHelpBox* box = menu ? menu->helpBox.get() : nullptr;
    // The stats text is built with the help box, so without one the three columns keep what they
    // showed. Colour tags are replaced before the split.
    if (box) {
        const std::string table =
            item->AddNextLevelToStatsTable(item->GetHelpWithStats(*box, true), *box);
        const StatColumns columns = SplitStats(box->ReplaceColorTags(table), box->columnSeparator);
        set(statsNames, columns.names);
        set(statsValues, columns.values);
        set(statsNext, columns.next);
    }
}

void EditMenu::UpgradeCurrent() {
    Item* item = currentItem();
    if (!item) return;
    const ItemParts balance = Stuff::GetItemParts();
    const int have = GetValueForType(balance, *item);
    // Read before Upgrade(), so the payment and the log use the price that was checked: 120 parts
    // at a price of 50 leave 70.
    const int price = item->GetGradePrice();
    if (have < price) return;
    ItemParts left = balance - item->ConvertPriceToParts(price);
    left.IsDirty = true;
    Stuff::SetItemParts(left);
    item->Upgrade();
    Common::DebugLog("Hangar: upgraded " + (item->title.size() > 1 ? item->title[1] : item->key) +
                     " to level " + std::to_string(item->level) + " for " + std::to_string(price) +
                     " parts; " + std::to_string(GetValueForType(left, *item)) + " left");
    // The entry takes the changed item first, then the panel reads the new level, price and
    // balance.
    if (ShuttleMenuItem* entry = currentMenuItem.get()) entry->ApplyItem(entry->thisItem);
    UpdateMenu();
}

// The forced return skips the double-tap check, and Return() itself hides the panel.
void EditMenu::ReturnItem() {
    ShuttleMenuItem* entry = currentMenuItem.get();
    if (!entry || showsHullInUse()) return;
    if (DragNDropper* handle = entry->dragItem.get()) handle->Return(true);
}

// Only selects the entry, or none without a hidden hull; showing it takes a following ShowMenu()
// or UpdateMenu().
void EditMenu::SelectCurrentHull() {
    DragNDropper* hidden = ShuttleMenuItem::hiddenHull.get();
    currentMenuItem = hidden ? hidden->thisMenuItem.get() : nullptr;
}

}  // namespace Items
