#pragma once
// Shows the player what happened to a save file: a damaged one that was set aside and started
// anew, or a write that failed. One line at a time, lit for a few seconds.

#include <string>

#include "persistence/saves/save_guard.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"

class UIColorTint;
namespace platform {
class Node;
class TextLabel;
}  // namespace platform

class SaveNotices : public platform::Cloneable<SaveNotices> {
  public:
    std::string_view typeName() const override { return "SaveNotices"; }

    platform::Ref<platform::TextLabel> label;
    platform::Ref<UIColorTint> tint;
    /// Seconds of real time a notice stays lit.
    float holdSeconds = 4;

    /// The notice in the current language.
    static std::string Text(const saves::Notice& notice);

    void update() override;

  private:
    struct State {
        std::vector<saves::Notice> queue;
        double shownUntil = 0;
    };
    platform::Fresh<State> state_;
};

namespace level {
/// The notice line on the canvas, hidden until a notice comes.
SaveNotices* buildSaveNotices(platform::Node* canvas);
}  // namespace level
