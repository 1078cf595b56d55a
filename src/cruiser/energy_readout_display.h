#pragma once
// Shows the energy readout in cruiser mode: a line beside each network's first station (or
// first node) with what it makes, holds and spends per second, and a mark over every node that
// starves. In any mode, a network cut in two by a lost block is named on a banner with a mark
// over the cell. Texts are redrawn only when a step has brought new figures.

#include <cstdint>
#include <string>
#include <vector>

#include "core/common_grid.h"
#include "help/multi_lang.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text_label.h"

class EnergyReadoutDisplay : public platform::Cloneable<EnergyReadoutDisplay> {
  public:
    std::string_view typeName() const override { return "EnergyReadoutDisplay"; }

    struct Def {
        /// Where the network lines go (a canvas node), and the camera that maps them there.
        platform::Node* canvas = nullptr;
        platform::Ref<platform::Camera> camera;
        /// Where the first network's line ends on the right (canvas pixels), and the step
        /// down to the next: the column right of the banners, above the right-hand buttons.
        glm::vec2 firstLine{1265, 600};
        float lineStep = 24;
        int fontSize = 16;
        glm::vec4 color{0.75f, 0.95f, 1, 1};
        glm::vec4 starvingColor{1, 0.55f, 0.2f, 1};
        /// The mark laid over a starving node, and over the cell of a split.
        std::shared_ptr<const platform::Sprite> mark;
        /// The split banner's text, and how long it and its mark show (real seconds).
        platform::Ref<MultiLangText> splitText;
        platform::Node* splitBanner = nullptr;
        float splitSeconds = 4;
    } def;

    /// For scripts and tests: what the lines say now, and the last split's cell.
    std::vector<std::string> shownLines() const;
    bool splitShown() const { return state->splitFor > 0; }

    void update() override;

  private:
    struct State {
        std::vector<platform::TextLabel*> lines;
        std::vector<platform::TextLabel*> tags;
        /// World point of each line's number, found when the lines are redrawn.
        std::vector<glm::vec3> tagPoints;
        std::vector<platform::SpriteRenderer*> marks;
        platform::SpriteRenderer* splitMark = nullptr;
        std::uint64_t shownVersion = UINT64_MAX;
        float splitFor = 0;
        std::string buffer;
        std::string lastLog;
    };
    platform::Fresh<State> state;

    void redraw();
    void place();
    void showSplits();
    void hideAll();
    platform::TextLabel* line(std::size_t i);
    platform::SpriteRenderer* mark(std::size_t i);
};
