/*
 * Turns the energy manager's readout into pooled labels, backdrops and sprites, in two stages.
 * When the readout's version differs from the one last drawn, redraw writes texts, colours and
 * world points; place then runs on each update outside little mode and turns those points into
 * canvas positions. Lines, backdrops, tags and tag points are parallel lists that grow together,
 * and spare ones are hidden for reuse. Split warnings run on their own countdown, ahead of the
 * mode check.
 */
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
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace {

constexpr float kLineWidth = 760;
/// Room the backdrop leaves around a line's text, each side.
constexpr float kBackdropPad = 6;
/// The screen the column's place is given for.
constexpr glm::vec2 kReferenceScreen{1280, 720};

// Replaces each occurrence of the mark, so 12 becomes "12.0". Searching again from the start ends
// because the number put in never contains a mark.
void fill(std::string& text, std::string_view mark, float value) {
    char number[24];
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(value));
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), number);
}

bool worthALine(const energy::NetworkFigures& figures) {
    // A lone node without a station says nothing worth a line.
    return figures.nodeCount >= 2 || figures.produces != 0;
}

// Overwrites text, so one buffer can serve several calls. The starving part is appended only when
// at least one node starves.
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
    // 10 is the length of "{starving}" with its braces; only the first occurrence is filled.
    if (auto at = extra.find("{starving}"); at != std::string::npos) extra.replace(at, 10, count);
    text += "  " + extra;
}

// The first free cell above the node's footprint, so the network's number stands on the sky
// and not on a block's picture of the same colour.
glm::vec3 tagPoint(const PowerNode* node) {
    if (!node) return {};
    constexpr int kLook = 8;
    Vector2Int cell{node->thisCell.x, node->thisCell.y + node->size.y};
    // A node at y 5 that is 2 high starts the search at 7; with 7 and 8 taken the number goes to
    // 9. After eight taken cells the search gives up and uses the next one unchecked, which bounds
    // the cost under a tall stack.
    for (int i = 0; i < kLook && EnergyManager::FindBlockAtCell(cell); ++i) ++cell.y;
    return Common::CellToWorld(cell);
}

template <class T>
void setShown(const platform::Ref<T>& ref, bool shown) {
    // A null ref is passed over, so a split mark that was never made can be hidden too.
    if (T* t = ref.get()) t->node()->setActive(shown);
}

void placeRect(const platform::TextLabel* label, glm::vec2 position) {
    if (!label) return;
    if (auto* rect = label->node()->getBehaviour<platform::RectTransform>())
        rect->setAnchoredPosition(position);
}

}  // namespace

// Grows the pool one full set at a time. Backdrop, label, tag and tag point are added together, so
// an index valid for lines is valid for the other three lists, which redraw and place rely on.
platform::TextLabel* EnergyReadoutDisplay::line(std::size_t i) {
    platform::Node* canvas = def.canvas.get();
    auto& lines = state->lines;
    while (lines.size() <= i && canvas) {
        const std::string n = std::to_string(lines.size());
        // Made first, so it draws under its line.
        platform::Image* back = platform::ui::createImage(canvas, "EnergyBackdrop" + n, {0, 0},
                                                          {0, def.lineStep}, def.backdropColor);
        back->raycastTarget = false;
        // With the pivot on the right edge, setWidth in redraw stretches the backdrop to the left
        // and leaves its right end where place put it.
        if (auto* rect = back->node()->getBehaviour<platform::RectTransform>())
            rect->setPivot({1, 0.5f});
        state->backdrops.emplace_back(back);
        platform::TextLabel* label =
            platform::ui::createLabel(canvas, "EnergyNetwork" + n, "", {0, 0}, {kLineWidth, 24},
                                      def.fontSize, platform::TextAnchor::MiddleRight);
        label->raycastTarget = false;
        lines.emplace_back(label);
        // The label is already in the list here, so the tag's text counts from 1 while the node
        // names count from 0. The first tag reads "1", the number redraw writes before the first
        // line.
        platform::TextLabel* tag =
            platform::ui::createLabel(canvas, "EnergyTag" + n, std::to_string(lines.size()), {0, 0},
                                      {30, 30}, def.fontSize + 4);
        tag->raycastTarget = false;
        state->tags.emplace_back(tag);
        state->tagPoints.emplace_back();
    }
    return i < lines.size() ? lines[i].get() : nullptr;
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
        marks.emplace_back(sprite);
    }
    return marks[i].get();
}

// Resetting the version to UINT64_MAX marks nothing as drawn, so the next update outside little
// mode redraws even if the figures stayed the same. The split mark is left alone because its own
// countdown hides it.
void EnergyReadoutDisplay::hideAll() {
    for (const auto& label : state->lines) setShown(label, false);
    for (const auto& back : state->backdrops) setShown(back, false);
    for (const auto& tag : state->tags) setShown(tag, false);
    for (const auto& m : state->marks) setShown(m, false);
    state->shownLines = 0;
    state->shownVersion = UINT64_MAX;
}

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
        // Skipped networks take no number: if the second of three is skipped, the third is shown
        // as 2, in its line and its tag alike.
        if (!worthALine(figures)) continue;
        platform::TextLabel* label = line(shown);
        if (!label) break;
        // i is the index into the pools; shown is now the number the player reads, one higher.
        const std::size_t i = shown++;
        compose(text, figures, network.Text(), starving.Text());
        label->setText(std::to_string(shown) + ": " + text);
        label->color = figures.starvingCount > 0 ? def.starvingColor : def.color;
        label->node()->setActive(true);
        // The text must be set before this point, because the backdrop's width comes from the
        // label's preferred width: a text 200 wide gets a backdrop of 212.
        if (platform::Image* back = state->backdrops[i].get()) {
            if (auto* rect = back->node()->getBehaviour<platform::RectTransform>())
                rect->setWidth(label->preferredWidth() + 2 * kBackdropPad);
            back->node()->setActive(true);
        }
        if (platform::TextLabel* tag = state->tags[i].get()) {
            tag->color = label->color;
            tag->node()->setActive(true);
        }
        // The search for a free cell runs only on a redraw; place projects the stored point again
        // on each update.
        state->tagPoints[i] = tagPoint(EnergyManager::nodeOfSlot(figures.anchor));
        // The log file keeps the figures in English, for bug reports and scripts.
        compose(text, figures, network.textInLangs[kEng], starving.textInLangs[kEng]);
        log += (log.empty() ? "" : " | ") + text;
    }
    state->shownLines = shown;
    for (std::size_t i = shown; i < state->lines.size(); ++i) {
        setShown(state->lines[i], false);
        setShown(state->backdrops[i], false);
        setShown(state->tags[i], false);
    }

    std::size_t marked = 0;
    // Slots are walked from 0 until the first one without a node. Marks are handed out by count
    // and not by slot, so the same mark may stand over another node after the next redraw.
    for (std::uint32_t slot = 0; PowerNode* node = EnergyManager::nodeOfSlot(slot); ++slot) {
        if (!readout.starving(slot)) continue;
        platform::Node* m = mark(marked++)->node();
        const glm::vec3 at = node->node()->position();
        m->setPosition({at.x, at.y, at.z - 0.2f});
        m->setActive(true);
    }
    for (std::size_t i = marked; i < state->marks.size(); ++i) setShown(state->marks[i], false);
    // Only what changed: a refresh between steps often finds the same figures.
    if (!log.empty() && log != state->lastLog) platform::Log::info("Energy readout: " + log);
    // Stored even when empty, so figures that vanish and later come back unchanged are logged
    // again.
    state->lastLog = std::move(log);
}

void EnergyReadoutDisplay::place() {
    const platform::Camera* camera = def.camera.get();
    const glm::vec2 screenHalf(platform::Screen::width / 2, platform::Screen::height / 2);
    // Positions are canvas units from the centre of the canvas, which a scaled screen makes
    // larger or smaller than its pixels and, off the reference shape, wider or taller.
    const platform::Node* canvasNode = def.canvas.get();
    const platform::Canvas* canvas =
        canvasNode ? canvasNode->getBehaviourInParent<platform::Canvas>() : nullptr;
    // Falls back to 1 when there is no canvas or its factor is not yet positive, since both the
    // size fallback and the tag positions divide by it.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const auto* rect = canvasNode ? canvasNode->getBehaviour<platform::RectTransform>() : nullptr;
    const glm::vec2 size = rect ? rect->size() : screenHalf * 2.0f / scale;
    // The column keeps the distance from the top right corner it has on the reference screen.
    const glm::vec2 first = def.firstLine + size - kReferenceScreen - size * 0.5f;
    for (std::size_t i = 0; i < state->shownLines; ++i) {
        // The lines stand in one column; each network's number sits over its first station,
        // which the camera may have moved on screen.
        const glm::vec2 lineEnd = first - glm::vec2(0, def.lineStep * static_cast<float>(i));
        // The label is placed by its centre and its text is aligned right, so moving it left by
        // half its width, 380, puts the end of the text on the line's end.
        placeRect(state->lines[i].get(), lineEnd - glm::vec2(kLineWidth / 2, 0));
        if (platform::Image* back = state->backdrops[i].get()) {
            if (auto* rect = back->node()->getBehaviour<platform::RectTransform>())
                rect->setAnchoredPosition(lineEnd + glm::vec2(kBackdropPad, 0));
        }
        // Without a camera the column is still laid out; only the numbers over the stations stay
        // where they were.
        if (!camera) continue;
        const glm::vec3 at = camera->WorldToScreenPoint(state->tagPoints[i]);
        // Screen pixels are measured from the centre, then divided by the scale to give canvas
        // units: x 960 on a screen 1280 wide at scale 2 gives 160.
        placeRect(state->tags[i].get(), (glm::vec2(at.x, at.y) - screenHalf) / scale);
    }
}

// Starts the warning when there are new splits, then counts it down. Of several splits taken at
// once only the last is marked and logged, and a new split during a warning moves the mark and
// restarts the time.
void EnergyReadoutDisplay::showSplits() {
    const std::vector<EnergyManager::NetworkSplit> splits = EnergyManager::TakeSplits();
    if (!splits.empty()) {
        const Vector2Int cell = splits.back().cell;
        platform::Log::info("Energy network split at cell " + std::to_string(cell.x) + " " +
                            std::to_string(cell.y));
        if (platform::Node* banner = def.splitBanner.get()) banner->setActive(true);
        // The mark is made at the first split and reused for later ones.
        if (!state->splitMark) {
            platform::Node* n = node()->createChild("SplitCell");
            auto* sprite = n->addBehaviour<platform::SpriteRenderer>();
            sprite->sprite = def.mark;
            sprite->color = def.starvingColor;
            sprite->sortingOrder = 33;
            n->setLocalScale({1.3f, 1.3f, 1});
            state->splitMark = sprite;
        }
        if (platform::SpriteRenderer* m = state->splitMark.get()) {
            const glm::vec3 centre = Common::CellToWorld(cell);
            m->node()->setPosition({centre.x, centre.y, -1});
            m->node()->setActive(true);
        }
        state->splitFor = def.splitSeconds;
    }
    // Zero means no warning is showing. The banner and mark are therefore hidden once, on the
    // update in which the countdown runs out.
    if (state->splitFor <= 0) return;
    // Unscaled time keeps the countdown independent of the game's time scale.
    state->splitFor -= platform::engine().time().unscaledDeltaTime();
    if (state->splitFor > 0) return;
    state->splitFor = 0;
    if (platform::Node* banner = def.splitBanner.get()) banner->setActive(false);
    setShown(state->splitMark, false);
}

// The refresh comes first so that the version compared below is current. Splits are handled before
// the mode check because their warning also shows in little mode.
void EnergyReadoutDisplay::update() {
    EnergyManager::RefreshReadout();
    showSplits();
    if (Common::IsLittleMode) {
        // hideAll sets the version to this same value, so the hiding is done once on entering
        // little mode and not on each update.
        if (state->shownVersion != UINT64_MAX) hideAll();
        return;
    }
    if (state->shownVersion != EnergyManager::readout().version()) redraw();
    place();
}
