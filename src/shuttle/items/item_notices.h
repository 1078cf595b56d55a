#pragma once
// What an item pickup asks of the level's HUD when it is collected.

#include <string_view>

namespace Items {

class Item;

class ItemNotices {
  public:
    static constexpr std::string_view kServiceName = "ItemNotices";
    virtual ~ItemNotices() = default;
    /// Shows the new item and how it compares with the equipped one of its kind.
    virtual void ItemCollected(const Item& /*item*/) {}
};

}  // namespace Items
