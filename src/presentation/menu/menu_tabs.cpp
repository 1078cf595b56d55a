/*
 * Shows one tab's page at a time and colours the buttons to match, beginning with the first tab.
 */
#include "presentation/menu/menu_tabs.h"

#include "platform/node.h"
#include "platform/ui/rect_transform.h"

void MenuTabs::start() {
    if (!tabButtons.empty()) OpenTab(0);
}

void MenuTabs::OpenTab(int id) {
    for (std::size_t i = 0; i < tabContents.size(); ++i) {
        // The loop visits each page to switch the others off, so an id outside the list hides them
        // all.
        const bool chosen = static_cast<int>(i) == id;
        if (platform::Node* page = tabContents[i].get()) page->setActive(chosen);
        if (i < tabButtons.size()) {
            if (platform::Image* button = tabButtons[i].get()) {
                button->color = chosen ? ActiveColor : UnActiveColor;
            }
        }
        // Otherwise the scroll area would keep moving the page just hidden.
        if (chosen && changeScrollRectContent) {
            if (platform::ScrollRect* scroll = scrollRect.get()) {
                platform::Node* page = tabContents[i].get();
                scroll->content = page ? page->getBehaviour<platform::RectTransform>() : nullptr;
            }
        }
    }
}
