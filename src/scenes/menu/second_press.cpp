/*
 * Moves a guarded button between a normal and an asking state. Press switches from one to the
 * other and runs the action on the way back, while update drops the question once its time is up.
 */
#include "scenes/menu/second_press.h"

#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"

namespace {

double realNow() {
    return platform::engine().time().realTime();
}

}  // namespace

void SecondPressGuard::Press() {
    if (state->asking) {
        state->asking = false;
        show(def.normalText);
        platform::Log::info(node()->name() + " pressed again: done");
        // Runs last, after the state and caption are back to normal, so the guard needs nothing of
        // its own afterwards.
        if (def.action) def.action();
        return;
    }
    state->asking = true;
    state->askedAt = realNow();
    show(def.askText);
    platform::Log::info(node()->name() + " pressed once: asking for a second press");
}

// With 3 seconds, a question asked at 10.0 still stands at 13.0 and lapses at the first update
// after that.
void SecondPressGuard::update() {
    if (!state->asking || realNow() - state->askedAt <= def.seconds) return;
    state->asking = false;
    show(def.normalText);
}

void SecondPressGuard::show(const std::vector<std::string>& text) {
    MultiLangText* caption = def.caption.get();
    if (!caption) return;
    caption->textInLanguages = text;
    caption->startStep();
}

namespace scenes::menu {

// Call it once the caption has its MultiLangText, as languageButton provides: the normal texts are
// copied from there. Without one the second press is still required, but the caption never
// changes.
void confirmOnSecondPress(platform::Button* button, const texts::TextKey& askKey,
                          std::function<void()> action) {
    auto* guard = button->node()->addBehaviour<SecondPressGuard>();
    if (platform::Node* caption = button->node()->find("Text")) {
        if (MultiLangText* languages = caption->getBehaviour<MultiLangText>()) {
            guard->def.caption = languages;
            guard->def.normalText = languages->textInLanguages;
        }
    }
    guard->def.askText = texts::Get(askKey).textInLangs;
    guard->def.action = std::move(action);
    platform::Ref<SecondPressGuard> ref = guard;
    button->onClick.AddListener([ref] {
        if (SecondPressGuard* g = ref.get()) g->Press();
    });
}

}  // namespace scenes::menu
