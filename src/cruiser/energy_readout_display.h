#pragma once
// Shows the energy readout in cruiser mode: a line per network in a column on the right with
// what it makes, holds and spends per second, the network's number over its first station (or
// first node), and a mark over every node that starves. Each line stands on a dark backdrop
// fitted to its text. In any mode, a network cut in two by
// a lost block is named on a banner with a mark over the cell. Texts are redrawn only when the
// readout has new figures.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_label.h"

class EnergyReadoutDisplay : public platform::Cloneable<EnergyReadoutDisplay> {
  public:
    std::string_view typeName() const override { return "EnergyReadoutDisplay"; }

    struct Def {
        /// Where the lines and numbers go (a rect over the whole canvas), and the camera that
        /// maps the numbers there.
        platform::Ref<platform::Node> canvas;
        platform::Ref<platform::Camera> camera;
        /// Where the first network's line ends on the right (canvas pixels), and the step
        /// down to the next: the column right of the banners, above the right-hand buttons.
        glm::vec2 firstLine{1265, 600};
        float lineStep = 24;
        int fontSize = 16;
        glm::vec4 color{0.75f, 0.95f, 1, 1};
        glm::vec4 starvingColor{1, 0.55f, 0.2f, 1};
        /// Behind each line, so it reads over bright blocks at the closest zoom.
        glm::vec4 backdropColor{0.03f, 0.05f, 0.1f, 0.82f};
        /// The mark laid over a starving node, and over the cell of a split.
        std::shared_ptr<const platform::Sprite> mark;
        /// The split warning's banner, and how long it and its mark show (real seconds).
        platform::Ref<platform::Node> splitBanner;
        float splitSeconds = 4;
    } def;

    void update() override;

  private:
    struct State {
        // Made by the display as it needs them: one line and one number per network.
        std::vector<platform::Ref<platform::TextLabel>> lines;
        std::vector<platform::Ref<platform::TextLabel>> tags;
        std::vector<platform::Ref<platform::Image>> backdrops;
        /// World point of each line's number, found when the lines are redrawn.
        std::vector<glm::vec3> tagPoints;
        std::vector<platform::Ref<platform::SpriteRenderer>> marks;
        platform::Ref<platform::SpriteRenderer> splitMark;
        std::uint64_t shownVersion = UINT64_MAX;
        std::size_t shownLines = 0;
        float splitFor = 0;
        std::string buffer;
        std::string lastLog;
    };
    platform::Fresh<State> state;

    void redraw();
    void place();
    void showSplits();
    void hideAll();
    /// Line i and its number, made when missing; null without a canvas.
    platform::TextLabel* line(std::size_t i);
    platform::SpriteRenderer* mark(std::size_t i);
};
