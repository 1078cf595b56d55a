#pragma once
// A button that throws something away asks first: its first press changes its caption to a
// question for a few seconds, and only a second press within them does the deed.

#include <functional>
#include <string>
#include <vector>

#include "help/multi_lang.h"
#include "help/text_table.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/ui/button.h"

class SecondPressGuard : public platform::Cloneable<SecondPressGuard> {
  public:
    std::string_view typeName() const override { return "SecondPressGuard"; }

    struct Def {
        platform::Ref<MultiLangText> caption;
        std::vector<std::string> normalText;
        std::vector<std::string> askText;
        float seconds = 3;
        std::function<void()> action;
    } def;

    /// The button's press: asks, or does the deed when it has just asked.
    void Press();
    bool asking() const { return state->asking; }

    void update() override;

  private:
    void show(const std::vector<std::string>& text);
    struct State {
        bool asking = false;
        double askedAt = 0;
    };
    platform::Fresh<State> state;
};

namespace scenes::menu {
/// Guards the button's press with a second press within a few seconds, its caption asking
/// `askKey` meanwhile; `action` runs on the second press.
void confirmOnSecondPress(platform::Button* button, const texts::TextKey& askKey,
                          std::function<void()> action);
}  // namespace scenes::menu
