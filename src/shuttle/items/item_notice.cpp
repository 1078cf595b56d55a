/*
 * Turns a collected item into a one-line verdict and a side-by-side stats page, and shows the
 * verdict on the HUD for a limited time. ItemCollected looks up the equipped counterpart through
 * Stuff and builds both texts at once, so ShowComparison later opens the page as it stood at
 * pickup, even if the equipment has changed since. The time kept in hideAt_ links ItemCollected to
 * update, which does the hiding.
 */
#include "shuttle/items/item_notice.h"

#include <sstream>
#include <vector>

#include "core/common_log.h"
#include "help/common_tags.h"
#include "help/text_table.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "shuttle/items/items_text_keys.h"
#include "shuttle/items/stuff.h"

namespace Items {
namespace {

// Empty lines are dropped so that an index counts only real rows; ComparisonText pairs two tables
// by that index.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

std::string coloredName(const Item& item) {
    return Common::CreateColorTag(Item::GetRarityColor(item.rarity), item.GetName());
}

}  // namespace

// Price decides only between equal ranks: rank 5 against 4 gives 1 whatever the prices. Null also
// gives 0, so NoticeText tests for it first to keep it apart from a tie.
int ItemNotice::Compare(const Item& collected, const Item* equipped) {
    if (!equipped) return 0;
    const int a = collected.Rank();
    const int b = equipped->Rank();
    if (a != b) return a > b ? 1 : -1;
    const int pa = collected.Price();
    const int pb = equipped->Price();
    return pa == pb ? 0 : (pa > pb ? 1 : -1);
}

std::string ItemNotice::NoticeText(const Item& collected, const Item* equipped) {
    std::string verdict;
    if (!equipped) {
        verdict = texts::Text(text::kNoticeNothingEquipped);
    } else {
        const int c = Compare(collected, equipped);
        verdict = texts::Text(c > 0   ? text::kNoticeBetter
                              : c < 0 ? text::kNoticeWorse
                                      : text::kNoticeSame);
    }
    return texts::Text(text::kNoticeCollected) + " " + coloredName(collected) + " - " + verdict;
}

std::string ItemNotice::ComparisonText(const Item& collected, const Item* equipped,
                                       const SimpleHelp::SimpleHelpBox& hbox) {
    std::string page = coloredName(collected) + "\n";
    if (equipped) page += texts::Text(text::kNoticeEquipped) + " " + coloredName(*equipped) + "\n";
    std::vector<std::string> rows = lines(collected.GetHelpWithStats(hbox, true));
    if (equipped && equipped->type == collected.type) {
        const std::vector<std::string> theirs = lines(equipped->GetHelpWithStats(hbox, true));
        // Rows are paired by position, not by label, so both tables must list their stats in the
        // same order.
        for (std::size_t i = 0; i < rows.size() && i < theirs.size(); ++i) {
            // The equipped value is what follows the label and its separator.
            const std::size_t cut = theirs[i].find(hbox.columnSeparator);
            if (cut != std::string::npos) {
                // The cut keeps the separator, which then divides the columns: with "|" as
                // separator, "Damage|12" and "Damage|9" give "Damage|12|9".
                rows[i] += theirs[i].substr(cut);
            }
        }
    }
    page += Common::MakeTag(hbox.tableTag, false);
    if (equipped && equipped->type == collected.type) {
        // Every space in the translated heading becomes a column break, so a column name must not
        // contain one.
        page +=
            help::ReplaceAll(texts::Text(text::kNoticeColumns), " ", hbox.columnSeparator) + "\n";
    }
    for (const std::string& r : rows) page += r + "\n";
    return page + Common::MakeTag(hbox.tableTag, true);
}

void ItemNotice::ItemCollected(const Item& item) {
    const Item* equipped = Stuff::EquippedLike(item);
    lastNotice_ = NoticeText(item, equipped);
    if (SimpleHelp::SimpleHelpBox* box = helpBox.get()) {
        lastComparison_ = ComparisonText(item, equipped, *box);
    }
    Common::DebugLog("Collected " + std::string(item.title.size() > 1 ? item.title[1] : "") + " (" +
                     std::to_string(static_cast<int>(item.rarity)) + "); inventory holds " +
                     std::to_string(Stuff::inventory.size()) + " items");
    if (platform::TextLabel* text = label.get()) {
        text->setText(lastNotice_);
        text->node()->setActive(true);
        if (platform::Node* shown = hideTarget.get()) shown->setActive(true);
    }
    // Set on every pickup, so a second one within showTime replaces the text and restarts the
    // wait.
    hideAt_ = platform::engine().time().realTime() + showTime;
}

void ItemNotice::ShowComparison() {
    SimpleHelp::SimpleHelpBox* box = helpBox.get();
    if (!box || lastComparison_.empty()) return;
    box->ShowBox();
    box->CreateHelpBox(lastComparison_, nullptr, 0, 0, false, false);
}

void ItemNotice::update() {
    if (hideAt_ < 0 || platform::engine().time().realTime() < hideAt_) return;
    // Reset before hiding so that this runs once per notice; a negative value means none is
    // pending.
    hideAt_ = -1;
    if (platform::Node* shown = hideTarget.get()) {
        shown->setActive(false);
    } else if (platform::TextLabel* text = label.get()) {
        text->node()->setActive(false);
    }
}

}  // namespace Items
