#pragma once
// The tab pages of a menu panel: one page shown at a time, its button in the active colour.

#include <glm/vec4.hpp>
#include <vector>

#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"

class MenuTabs : public platform::Cloneable<MenuTabs> {
  public:
    std::string_view typeName() const override { return "MenuTabs"; }

    std::vector<platform::Ref<platform::Node>> tabContents;
    std::vector<platform::Ref<platform::Image>> tabButtons;
    glm::vec4 ActiveColor{0, 0, 0, 1};
    glm::vec4 UnActiveColor{1, 1, 1, 1};
    bool changeScrollRectContent = false;
    platform::Ref<platform::ScrollRect> scrollRect;

    void OpenTab(int id);
    void start() override;
};
