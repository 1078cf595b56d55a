#pragma once
// The HUD notice of a collected item: its name in its rarity colour and whether it is better
// or worse than the equipped item of its kind. Tapping the notice opens the help box with the
// two items' stats side by side.

#include <string>

#include "help/simple_help_box.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/ui/text_label.h"
#include "shuttle/items/item_notices.h"

namespace Items {

class ItemNotice : public platform::Cloneable<ItemNotice>, public ItemNotices {
  public:
    std::string_view typeName() const override { return "ItemNotice"; }

    platform::Ref<platform::TextLabel> label;
    /// Shown with the notice and hidden after showTime; the label's node when unset.
    platform::Ref<platform::Node> hideTarget;
    platform::Ref<SimpleHelp::SimpleHelpBox> helpBox;
    /// Seconds the notice stays on screen.
    float showTime = 4;

    void ItemCollected(const Item& item) override;
    /// Opens the help box with the last item's stats beside the equipped one's.
    void ShowComparison();
    void update() override;

    /// 1 better, -1 worse, 0 the same as the equipped item (by rank, then price) or nothing
    /// of the kind equipped.
    static int Compare(const Item& collected, const Item* equipped);
    /// The comparison page: the new item's stats table with the equipped item's values in
    /// a column beside them.
    static std::string ComparisonText(const Item& collected, const Item* equipped,
                                      const SimpleHelp::SimpleHelpBox& hbox);
    /// The notice line: the name in its rarity colour and the verdict.
    static std::string NoticeText(const Item& collected, const Item* equipped);
    const std::string& lastNotice() const { return lastNotice_; }

  private:
    std::string lastNotice_;
    std::string lastComparison_;
    double hideAt_ = -1;
};

}  // namespace Items
