#pragma once
// A short hint for a new player: a few steps on one panel, the current one bright, done ones
// dimmed, the panel gone once the last is done or it is tapped away. Whether it shows at all is
// asked once at the start, so the game can keep it to the very first run.

#include <functional>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"
#include "platform/ui/text_label.h"

class FirstRunHint : public platform::Cloneable<FirstRunHint> {
  public:
    std::string_view typeName() const override { return "FirstRunHint"; }

    struct Step {
        platform::Ref<platform::TextLabel> label;
        /// True once the player has done the step.
        std::function<bool()> done;
    };
    struct Def {
        platform::Node* panel = nullptr;
        std::vector<Step> steps;
        /// Asked once at the start: show the hint (and count it as seen)?
        std::function<bool()> claim;
        glm::vec4 currentColor{1, 0.92f, 0.55f, 1};
        glm::vec4 doneColor{0.45f, 0.75f, 0.5f, 0.8f};
        glm::vec4 laterColor{0.7f, 0.75f, 0.8f, 0.8f};
    } def;

    /// The step the player is at (steps.size() once all are done).
    std::size_t currentStep() const { return state->current; }
    bool shown() const { return def.panel && def.panel->activeSelf(); }
    void Dismiss();

    void start() override;
    void update() override;

  private:
    struct State {
        std::size_t current = 0;
    };
    platform::Fresh<State> state;
    void colour();
};
