#pragma once
// While an item is dragged toward a socket (or a hull over the hull zone), the help box shows
// its stats beside those of the item fitted there: the same comparison a pickup offers.

#include "platform/behaviour.h"
#include "platform/fresh.h"
#include "shuttle/items/item.h"

namespace SimpleHelp {
class SimpleHelpBox;
}

namespace Items {

class DragNDropper;

class SocketComparison : public platform::Cloneable<SocketComparison> {
  public:
    std::string_view typeName() const override { return "SocketComparison"; }

    platform::Ref<SimpleHelp::SimpleHelpBox> helpBox;

    void update() override;

    /// The item the dragged one would replace: the one fitted in the socket it points at, or
    /// the hull in use; null when none.
    static const Item* FittedAt(const DragNDropper& handle);
    /// What the comparison shows now; empty while nothing is compared.
    const std::string& shownText() const { return state_->shown; }

  private:
    struct State {
        platform::Ref<DragNDropper> compared;
        const void* target = nullptr;
        std::string shown;
    };
    platform::Fresh<State> state_;
};

}  // namespace Items
