#include "cruiser/energy_readout_display.h"

#include <cstdio>

#include "core/common_grid.h"
#include "core/common_state.h"
#include "cruiser/energy_readout_text_keys.h"
#include "energy/energy_manager.h"
#include "energy/power_node.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace {

constexpr float kLineWidth = 760;

void fill(std::string& text, std::string_view mark, float value) {
    char number[24];
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(value));
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), number);
}

}  // namespace

platform::TextLabel* EnergyReadoutDisplay::line(std::size_t i) {
    auto& lines = state->lines;
    while (lines.size() <= i && def.canvas) {
        platform::TextLabel* label = platform::ui::createLabel(
            def.canvas, "EnergyNetwork" + std::to_string(lines.size()), "", {0, 0},
            {kLineWidth, 24}, def.fontSize, platform::TextAnchor::MiddleCenter);
        label->raycastTarget = false;
        label->alignment = platform::TextAnchor::MiddleRight;
        lines.push_back(label);
        platform::TextLabel* tag =
            platform::ui::createLabel(def.canvas, "EnergyTag" + std::to_string(state->tags.size()),
                                      std::to_string(state->tags.size() + 1), {0, 0}, {30, 30},
                                      def.fontSize + 4, platform::TextAnchor::MiddleCenter);
        tag->raycastTarget = false;
        state->tags.push_back(tag);
    }
    return i < lines.size() ? lines[i] : nullptr;
}

platform::SpriteRenderer* EnergyReadoutDisplay::mark(std::size_t i) {
    auto& marks = state->marks;
    while (marks.size() <= i) {
        platform::Node* n = node()->createChild("Starving" + std::to_string(marks.size()));
        auto* sprite = n->addBehaviour<platform::SpriteRenderer>();
        sprite->sprite = def.mark;
        sprite->color = def.starvingColor;
        sprite->sortingOrder = 32;
        n->setLocalScale({0.6f, 0.6f, 1});
        marks.push_back(sprite);
    }
    return marks[i];
}

std::vector<std::string> EnergyReadoutDisplay::shownLines() const {
    std::vector<std::string> out;
    for (const platform::TextLabel* label : state->lines) {
        if (label->node()->activeSelf()) out.push_back(label->text());
    }
    return out;
}

void EnergyReadoutDisplay::hideAll() {
    for (platform::TextLabel* label : state->lines) label->node()->setActive(false);
    for (platform::TextLabel* tag : state->tags) tag->node()->setActive(false);
    for (platform::SpriteRenderer* m : state->marks) m->node()->setActive(false);
    state->shownVersion = UINT64_MAX;
}

namespace {

bool worthALine(const energy::NetworkFigures& figures) {
    // A lone node without a station says nothing worth a line.
    return figures.nodeCount >= 2 || figures.produces != 0;
}

void compose(std::string& text, const energy::NetworkFigures& figures, const std::string& line,
             const std::string& starving) {
    text = line;
    fill(text, "{makes}", figures.produces);
    fill(text, "{holds}", figures.stores);
    fill(text, "{room}", figures.capacity);
    fill(text, "{spends}", figures.spends);
    if (figures.starvingCount == 0) return;
    std::string extra = starving;
    const std::string count = std::to_string(figures.starvingCount);
    if (auto at = extra.find("{starving}"); at != std::string::npos) extra.replace(at, 10, count);
    text += "  " + extra;
}

// The first free cell above the node's footprint, so the network's number stands on the sky
// and not on a block's picture of the same colour.
glm::vec3 tagPoint(const PowerNode* node) {
    if (!node) return {};
    constexpr int kLook = 8;
    Vector2Int cell{node->thisCell.x, node->thisCell.y + node->size.y};
    for (int i = 0; i < kLook && EnergyManager::FindBlockAtCell(cell); ++i) ++cell.y;
    return Common::CellToWorld(cell);
}

}  // namespace

void EnergyReadoutDisplay::redraw() {
    const energy::EnergyReadout& readout = EnergyManager::readout();
    state->shownVersion = readout.version();
    const MLString network = texts::Get(readout::text::kNetwork);
    const MLString starving = texts::Get(readout::text::kStarving);
    constexpr auto kEng = static_cast<std::size_t>(Language::Eng);
    std::size_t shown = 0;
    std::string& text = state->buffer;
    std::string log;
    for (const energy::NetworkFigures& figures : readout.networks()) {
        if (!worthALine(figures)) continue;
        platform::TextLabel* label = line(shown++);
        if (!label) break;
        compose(text, figures, network.Text(), starving.Text());
        label->setText(std::to_string(shown) + ": " + text);
        label->color = figures.starvingCount > 0 ? def.starvingColor : def.color;
        label->node()->setActive(true);
        state->tags[shown - 1]->color = label->color;
        state->tags[shown - 1]->node()->setActive(true);
        if (state->tagPoints.size() < shown) state->tagPoints.resize(shown);
        state->tagPoints[shown - 1] = tagPoint(EnergyManager::nodeOfSlot(figures.anchor));
        // The log file keeps the figures in English, for bug reports and scripts.
        compose(text, figures, network.textInLangs[kEng], starving.textInLangs[kEng]);
        log += (log.empty() ? "" : " | ") + text;
    }
    for (std::size_t i = shown; i < state->lines.size(); ++i) {
        state->lines[i]->node()->setActive(false);
        state->tags[i]->node()->setActive(false);
    }

    std::size_t marked = 0;
    for (std::uint32_t slot = 0; PowerNode* node = EnergyManager::nodeOfSlot(slot); ++slot) {
        if (!readout.starving(slot)) continue;
        platform::Node* m = mark(marked++)->node();
        const glm::vec3 at = node->node()->position();
        m->setPosition({at.x, at.y, at.z - 0.2f});
        m->setActive(true);
    }
    for (std::size_t i = marked; i < state->marks.size(); ++i)
        state->marks[i]->node()->setActive(false);
    // Only what changed: a refresh between steps often finds the same figures.
    if (!log.empty() && log != state->lastLog) platform::Log::info("Energy readout: " + log);
    state->lastLog = std::move(log);
}

void EnergyReadoutDisplay::place() {
    const platform::Camera* camera = def.camera.get();
    const auto& networks = EnergyManager::readout().networks();
    const glm::vec2 half(platform::Screen::width / 2, platform::Screen::height / 2);
    std::size_t shown = 0;
    for (const energy::NetworkFigures& figures : networks) {
        if (!worthALine(figures)) continue;
        if (shown >= state->lines.size()) break;
        const std::size_t i = shown++;
        // The lines stand in one column; each network's number sits over its first station.
        if (auto* rect = state->lines[i]->node()->getBehaviour<platform::RectTransform>())
            rect->setAnchoredPosition(
                def.firstLine - half -
                glm::vec2(kLineWidth / 2, def.lineStep * static_cast<float>(i)));
        if (i >= state->tags.size()) continue;
        if (!camera || i >= state->tagPoints.size()) continue;
        const glm::vec3 at = camera->WorldToScreenPoint(state->tagPoints[i]);
        if (auto* rect = state->tags[i]->node()->getBehaviour<platform::RectTransform>())
            rect->setAnchoredPosition(glm::vec2(at.x, at.y) - half);
    }
}

void EnergyReadoutDisplay::showSplits() {
    const std::vector<EnergyManager::NetworkSplit> splits = EnergyManager::TakeSplits();
    if (!splits.empty()) {
        const EnergyManager::NetworkSplit& last = splits.back();
        platform::Log::info("Energy network split at cell " + std::to_string(last.cell.x) + " " +
                            std::to_string(last.cell.y));
        if (MultiLangText* text = def.splitText.get()) {
            text->textInLanguages = texts::Get(readout::text::kSplit).textInLangs;
            text->startStep();
        }
        if (def.splitBanner) def.splitBanner->setActive(true);
        if (!state->splitMark) {
            platform::Node* n = node()->createChild("SplitCell");
            state->splitMark = n->addBehaviour<platform::SpriteRenderer>();
            state->splitMark->sprite = def.mark;
            state->splitMark->color = def.starvingColor;
            state->splitMark->sortingOrder = 33;
            n->setLocalScale({1.3f, 1.3f, 1});
        }
        const glm::vec3 centre = Common::CellToWorld(last.cell);
        state->splitMark->node()->setPosition({centre.x, centre.y, -1});
        state->splitMark->node()->setActive(true);
        state->splitFor = def.splitSeconds;
    }
    if (state->splitFor <= 0) return;
    state->splitFor -= platform::engine().time().unscaledDeltaTime();
    if (state->splitFor > 0) return;
    state->splitFor = 0;
    if (def.splitBanner) def.splitBanner->setActive(false);
    if (state->splitMark) state->splitMark->node()->setActive(false);
}

void EnergyReadoutDisplay::update() {
    EnergyManager::RefreshReadout();
    showSplits();
    if (Common::IsLittleMode) {
        if (state->shownVersion != UINT64_MAX) hideAll();
        return;
    }
    if (state->shownVersion != EnergyManager::readout().version()) redraw();
    place();
}
