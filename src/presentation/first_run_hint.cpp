/*
 * Asks claim once at the start, then each frame moves the step index past finished steps and
 * recolours the labels. The panel's active flag doubles as the running state, so switching it off
 * also stops update.
 */
#include "presentation/first_run_hint.h"

#include "platform/log.h"
#include "platform/node.h"

void FirstRunHint::start() {
    // Without a claim function the answer is no and the panel is hidden.
    const bool show = def.claim && def.claim();
    if (def.panel) def.panel->setActive(show);
    if (!show) return;
    platform::Log::info("First-run hint shown");
    colour();
}

void FirstRunHint::Dismiss() {
    if (!shown()) return;
    def.panel->setActive(false);
    platform::Log::info("First-run hint put away at step " + std::to_string(state->current + 1));
}

void FirstRunHint::colour() {
    for (std::size_t i = 0; i < def.steps.size(); ++i) {
        platform::TextLabel* label = def.steps[i].label.get();
        if (!label) continue;
        label->color = i < state->current    ? def.doneColor
                       : i == state->current ? def.currentColor
                                             : def.laterColor;
    }
}

void FirstRunHint::update() {
    if (!shown()) return;
    const std::size_t before = state->current;
    // Steps are done in order; a later one done early counts once the earlier ones are.
    while (state->current < def.steps.size()) {
        const Step& step = def.steps[state->current];
        // A step with no done test is never passed here; the hint waits on it until dismissed.
        if (!step.done || !step.done()) break;
        ++state->current;
    }
    // Labels are rewritten only after progress.
    if (state->current == before) return;
    colour();
    if (state->current >= def.steps.size()) {
        def.panel->setActive(false);
        platform::Log::info("First-run hint done");
    } else {
        platform::Log::info("First-run hint at step " + std::to_string(state->current + 1));
    }
}
