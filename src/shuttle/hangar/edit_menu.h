#pragma once
// The item panel of the hangar: the item dropped into the edit zone (or the hull in use) with
// its name, level, rank, price, the player's parts of its kind, the price of the next upgrade
// and a stats table with a next-level column; its upgrade button spends the parts.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/behaviour.h"
#include "platform/fresh.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_label.h"
#include "shuttle/items/item.h"

namespace Items {

class ShuttleMenuItem;

class EditMenu : public platform::Cloneable<EditMenu> {
  public:
    std::string_view typeName() const override { return "EditMenu"; }

    platform::Ref<platform::Animator> menuBody;
    platform::Ref<platform::TextLabel> itemNameText, itemPriceText, itemRankText, itemLevelText,
        gradePriceText, thesePartsCount;
    /// The stats table: one label per column (names, values now, values after an upgrade).
    platform::Ref<platform::TextLabel> statsNames, statsValues, statsNext;
    platform::Ref<platform::Image> gradePriceBGpanel;
    glm::vec4 gradeUnavailablePanelColor{0.45f, 0.1f, 0.1f, 0.9f};
    glm::vec4 gradePriceUnavailableColor{1, 0.4f, 0.4f, 1};
    platform::Ref<platform::Button> gradeButton;
    platform::Ref<platform::Image> currentHullImage;
    /// Parts (gun, hull, gadget) added to the balance once, when the panel first starts.
    glm::ivec3 addMoney{0, 0, 0};
    platform::Ref<ShuttleMenuItem> currentMenuItem;

    Item* currentItem() const;
    bool shown() const { return state_->shown; }

    void startStep();
    void start() override { startStep(); }
    void ShowMenu();
    void HideMenu();
    void UpdateMenu();
    void UpgradeCurrent();
    void ReturnItem();
    void SelectCurrentHull();
    /// Whether the panel shows the hull in use (which cannot be sent back).
    bool showsHullInUse() const;

    /// The table's rows split into its three columns; a row of two cells has no next value.
    struct StatColumns {
        std::string names, values, next;
    };
    static StatColumns SplitStats(const std::string& table, const std::string& separator);

  private:
    /// What the open panel holds; a template copy starts it anew.
    struct State {
        bool init = false;
        bool shown = false;
        glm::vec4 normalBGPanelColor{1, 1, 1, 1};
        std::string startPriceText, startRankText;
    };
    platform::Fresh<State> state_;
};

}  // namespace Items
