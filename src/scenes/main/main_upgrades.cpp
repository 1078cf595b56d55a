// The upgrade windows bought with money, the cruiser's and the shuttle's, with the HUD buttons
// that open them: each window dims the battle and lists its rows (name, price, level); a tap on
// a row buys its next level.

#include <span>
#include <string>

#include "level/common_stuff.h"
#include "platform/ui/ui_builder.h"
#include "progression/panels/panel_content.h"
#include "progression/panels/panel_grades.h"
#include "progression/panels/panel_text_keys.h"
#include "progression/panels/upgrade_big_ship.h"
#include "progression/panels/upgrade_shuttle.h"
#include "scenes/main/main_parts.h"

namespace scenes::main {
namespace {

using platform::Node;
namespace text = panels::text;

constexpr float kPanelWidth = 620;
constexpr float kRowHeight = 46;
constexpr float kRowStep = 52;
// Title, hint and column header above the rows, the close button below them.
constexpr float kAboveRows = 118;
constexpr float kBelowRows = 74;

struct WindowParts {
    Node* window = nullptr;
    std::vector<platform::Ref<Node>> rows;
    platform::Button* close = nullptr;
};

platform::TextLabel* rowLabel(Node* row, const std::string& name, float x, float width,
                              platform::TextAnchor alignment) {
    platform::TextLabel* label = platform::ui::createLabel(
        row, name, "", {x, kRowHeight / 2}, {width, kRowHeight - 6}, 19, alignment, {0, 0});
    label->raycastTarget = false;
    return label;
}

/// A dimmed screen holding the panel; hidden until its button opens it.
WindowParts buildWindow(MainParts& parts, const std::string& name, const texts::TextKey& title,
                        std::span<const texts::TextKey> rowNames,
                        std::span<const std::string_view> rowNodes) {
    WindowParts w;
    w.window = platform::ui::createStretched(parts.canvas, name)->node();
    // The dim takes every tap the panel does not, so nothing behind it is pressed.
    w.window->addBehaviour<platform::Image>()->color = {0, 0, 0, 0.55f};
    const float height = kAboveRows + kRowStep * static_cast<float>(rowNames.size()) + kBelowRows;
    Node* panel = darkPanel(w.window, "Panel", {640, 360}, {kPanelWidth, height}, 1)->node();
    twoLanguageLabel(panel, "Title", title, {kPanelWidth / 2, height - 30}, {kPanelWidth, 36}, 26);
    twoLanguageLabel(panel, "Hint", text::kBuyHint, {kPanelWidth / 2, height - 64},
                     {kPanelWidth - 20, 24}, 16)
        ->color = {0.7f, 0.8f, 0.9f, 1};
    twoLanguageLabel(panel, "PriceHeader", text::kPriceHeader, {kPanelWidth / 2 + 60, height - 96},
                     {120, 24}, 16);
    for (std::size_t i = 0; i < rowNames.size(); ++i) {
        const float y = height - kAboveRows - kRowStep * static_cast<float>(i) - kRowStep / 2;
        platform::Button* row =
            platform::ui::createButton(panel, std::string(rowNodes[i]), "", {kPanelWidth / 2, y},
                                       {kPanelWidth - 40, kRowHeight}, {0, 0});
        Node* r = row->node();
        twoLanguageLabel(r, "Name", rowNames[i], {130, kRowHeight / 2}, {240, kRowHeight - 6}, 19);
        rowLabel(r, "Price", kPanelWidth / 2 + 40, 120, platform::TextAnchor::MiddleCenter)
            ->color = {1, 0.9f, 0.4f, 1};
        rowLabel(r, "Value", kPanelWidth - 110, 120, platform::TextAnchor::MiddleCenter);
        w.rows.emplace_back(r);
    }
    w.close = twoLanguageButton(panel, "Close", text::kClose, {kPanelWidth / 2, 40}, {200, 48});
    w.window->setActive(false);
    return w;
}

std::vector<GradeFunction> prices(const std::vector<panels::PanelRowDef>& rows) {
    std::vector<GradeFunction> out;
    for (const auto& row : rows) out.push_back(row.price);
    return out;
}

std::vector<GradeFunction> values(const std::vector<panels::PanelRowDef>& rows) {
    std::vector<GradeFunction> out;
    for (const auto& row : rows) out.push_back(row.value);
    return out;
}

// Both windows answer the same controls: a row buys its level, the close and open buttons.
template <class Upgrader>
void wireWindow(Upgrader& upgrader, const WindowParts& w, platform::Button* open) {
    upgrader.window = w.window;
    upgrader.ValuePriceParents = w.rows;
    Upgrader* u = &upgrader;
    for (std::size_t i = 0; i < w.rows.size(); ++i) {
        w.rows[i]->getBehaviour<platform::Button>()->onClick.AddListener(
            [u, i] { u->BuyUpgrade(static_cast<int>(i)); });
    }
    w.close->onClick.AddListener([u] { u->CloseWindow(); });
    open->onClick.AddListener([u] { u->ShowWindow(); });
}

void buildBigShipPanel(platform::Scene& scene, MainParts& parts, const panels::PanelsDef& def,
                       platform::Button* open) {
    auto* upgrader = scene.createNode("BigShipUpgrader")->addBehaviour<UpgradeBigShip>();
    upgrader->gradePriceFunctions = prices(def.bigShip);
    upgrader->gradeFunctions = values(def.bigShip);
    WindowParts w = buildWindow(parts, "UpgradeBigShip", text::kBigShipTitle, text::kBigShipRows,
                                panels::kBigShipRowNames);
    wireWindow(*upgrader, w, open);
    parts.stuff->bigShipUpgrader = upgrader;
}

void buildShuttlePanel(platform::Scene& scene, MainParts& parts, const panels::PanelsDef& def,
                       platform::Button* open) {
    auto* upgrader = scene.createNode("ShuttleUpgrader")->addBehaviour<UpgradeShuttle>();
    upgrader->gradePriceFunctions = prices(def.shuttle);
    upgrader->gradeFunctions = values(def.shuttle);
    // The rows' values are measured against the shuttle the content describes.
    const shuttle::ShuttleContent& start = parts.shuttleContent;
    upgrader->startShip = {
        start.acceleration, start.maxSpeed, start.angularSpeed, start.magnetDistance, 1,
        start.health};
    WindowParts w = buildWindow(parts, "UpgradeShuttle", text::kShuttleTitle, text::kShuttleRows,
                                panels::kShuttleRowNames);
    wireWindow(*upgrader, w, open);
    parts.stuff->shuttleUpgrader = upgrader;
}

}  // namespace

void buildUpgradePanels(platform::Scene& scene, MainParts& parts) {
    const panels::PanelsDef& def = panels::gamePanels();
    // The buttons first: each window's dim then lies over both.
    platform::Button* openBigShip =
        twoLanguageButton(parts.canvas, "OpenUpgradeBigShip", text::kOpenBigShip,
                          layout::kUpgradeBigShipButton, {130, 50});
    platform::Button* openShuttle =
        twoLanguageButton(parts.canvas, "OpenUpgradeShuttle", text::kOpenShuttle,
                          layout::kUpgradeShuttleButton, {130, 50});
    buildBigShipPanel(scene, parts, def, openBigShip);
    buildShuttlePanel(scene, parts, def, openShuttle);
}

}  // namespace scenes::main
