/*
 * Builds a scene where the sell tool can be switched, tapped and asked to sell. SetUp stocks the
 * shop, lets the saver index it, and only then activates the button that carries the tool. A test
 * places blocks, taps their cells and reads the outcome from the offer box, the warning and the
 * question label. A block finds its price and name through the ID it shares with a shop item.
 */
#pragma once
// The wiring scene with a shop of priced, named items indexed by the layout saver, and the
// sell tool on its button with its offer box, question and warning.

#include <memory>
#include <string>
#include <vector>

#include "../../energy/wiring/wiring_fixture.h"
#include "cruiser/layout/ship_saver.h"
#include "cruiser/mother_block.h"
#include "cruiser/sell/unistall_block.h"
#include "help/multi_lang.h"
#include "help/simple_help_box.h"
#include "level/level_services.h"
#include "platform/render/sprite.h"

namespace sell_testing {

using wiring_testing::kArmour;
using wiring_testing::kBattery;
constexpr int kPlate = 8;
constexpr int kCheap = 9;
// At full health the offers come to 80 percent of these prices: 40 for armour and 20 for the wire,
// while 12 gives 9.6, which rounds to 10.
constexpr int kArmourPrice = 50;
constexpr int kPlatePrice = 100;
constexpr int kCheapPrice = 12;
constexpr int kSellWirePrice = 25;

class SellTest : public wiring_testing::WiringTest {
  protected:
    UnistallBlock* tool = nullptr;
    ShipSaver* saver = nullptr;
    platform::Node* shop = nullptr;
    platform::Node* offerBox = nullptr;
    platform::Node* warning = nullptr;
    platform::TextLabel* question = nullptr;
    platform::Image* buttonLook = nullptr;
    // Both sprites are blank and told apart by pointer alone, which is how the tests compare them.
    std::shared_ptr<const platform::Sprite> normalLook = std::make_shared<platform::Sprite>();
    std::shared_ptr<const platform::Sprite> onLook = std::make_shared<platform::Sprite>();

    void SetUp() override {
        WiringTest::SetUp();
        platform::Scene& s = engine.activeScene();
        shop = s.createNode("Shop");
        item(kArmour, kArmourPrice, "Броня", "Armour");
        item(kPlate, kPlatePrice, "Плита", "Plate");
        item(kCheap, kCheapPrice, "Лист", "Sheet");
        wireItem->node()->setParent(shop);
        wireItem->price = kSellWirePrice;
        wireItem->multiLangName = named("Провод", "Wire");
        saver = s.createNode("Saver")->addBehaviour<ShipSaver>();
        saver->shopParent = shop;
        saver->Init();

        offerBox = s.createNode("OfferBox");
        question = offerBox->createChild("Question")->addBehaviour<platform::TextLabel>();
        warning = s.createNode("Warning");
        platform::Node* sellButton = s.createNode("SellButton");
        // Held inactive until its fields are filled, so the tool's first enabling finds its boxes,
        // label and sprite in place. After it the offer and the warning are both closed.
        sellButton->setActive(false);
        buttonLook = sellButton->addBehaviour<platform::Image>();
        buttonLook->sprite = normalLook;
        sellButton->addBehaviour<platform::Button>()->targetGraphic = buttonLook;
        tool = sellButton->addBehaviour<UnistallBlock>();
        tool->HighlightedSprite = onLook;
        tool->OfferBox = offerBox;
        tool->OfferText = question;
        tool->WarningBox = warning;
        sellButton->setActive(true);
        level::installServices(*tool->node());
    }
    void TearDown() override {
        // The language is shared state that outlives the scene, so a test that chose English must
        // not hand it to the next.
        Common::_language = Language::Rus;
        WiringTest::TearDown();
    }

    MultiLangText* named(const std::string& rus, const std::string& eng) {
        auto* name = shop->createChild("Name")->addBehaviour<MultiLangText>();
        name->textInLanguages = {rus, eng};
        return name;
    }
    BuildItem* item(int id, int price, const std::string& rus, const std::string& eng) {
        auto* made = shop->createChild("Item")->addBehaviour<BuildItem>();
        made->ID = id;
        made->price = price;
        made->multiLangName = named(rus, eng);
        return made;
    }
    /// A started 1x1 block of a shop item on a cell.
    Block* block(Vector2Int cell, int id = kArmour) {
        Block* made = add(cell);
        made->def.ID = id;
        // Marks the cell by hand, so that a sale can be seen to clear it back to 0.
        cruiser::occupancyMap().Fill(cell, {1, 1}, id);
        frames(1);
        return made;
    }
    MotherBlock* core(Vector2Int cell) {
        auto* made = add<MotherBlock>(cell);
        frames(1);
        return made;
    }
    static glm::vec2 centre(Vector2Int cell) {
        const glm::vec3 c = Common::CellToWorld(cell);
        return {c.x, c.y};
    }
    // Goes straight to the tool, past the input and the build menu, so an offer opens even while
    // the tool is off, as SetUp leaves it.
    void tapOn(Vector2Int cell) { tool->OnTap(centre(cell)); }
    bool offerOpen() const { return offerBox->activeSelf(); }
    bool warned() const { return warning->activeSelf(); }
};

}  // namespace sell_testing
