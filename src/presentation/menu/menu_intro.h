#pragma once
// The menu's intro on the first visit of a run: a dark cover that lifts off the menu, after
// which the menu counts the intro as played.

#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/ui/graphic.h"

class MenuButtons;

class MenuIntro : public platform::Cloneable<MenuIntro> {
  public:
    std::string_view typeName() const override { return "MenuIntro"; }

    platform::Ref<platform::Image> cover;
    platform::Ref<MenuButtons> menu;
    /// Real seconds the cover takes to lift.
    float seconds = 0.8f;

    void update() override;

  private:
    float elapsed_ = 0;
};
