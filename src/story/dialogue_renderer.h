#pragma once
// The in-level dialogue box: plays a dialogue story over the running level at 1 % game speed
// the first time it is asked for, and records it as watched in the campaign's quick data when
// it ends. It is the level's Dialogues service.

#include <functional>
#include <optional>
#include <string>

#include "core/services/dialogues.h"
#include "platform/behaviour.h"
#include "platform/ui/text_label.h"
#include "story/story_library.h"

namespace Story {

class DialogueRenderer : public platform::Cloneable<DialogueRenderer>, public Dialogues {
  public:
    std::string_view typeName() const override { return "DialogueRenderer"; }

    /// Scripted runs of the battle (the command line's --no-dialogues): every dialogue counts as
    /// seen, so a script's timing does not depend on what the data folder has played before.
    static inline bool treatAllAsWatched = false;

    // Authored.
    platform::Ref<platform::TextLabel> text;
    bool stopTimeTillDialogueEnd = true;
    /// Where dialogues are looked up by name; the game's library when null.
    const StoryLibrary* library = nullptr;
    /// Turns the help box's colour words into markup; none leaves them as they are.
    std::function<std::string(std::string)> replaceColors;

    // --- Dialogues ---------------------------------------------------------------------
    /// Nothing for a dialogue watched before; an unknown name is reported once.
    void PlayDialogue(std::string_view story) override;

    /// Takes the named story as the one playing (the box shows from the next frame).
    void InitStory(const StoryContainer& dialogue);
    /// The tap: completes the typing, or moves to the next line.
    void Next();
    bool IsPlaying() const { return state->currentStory.has_value(); }
    const std::string& storyName() const { return state->storyName; }

    void onEnable() override;
    void update() override;

  private:
    struct State {
        std::optional<StoryContainer> currentStory;
        std::string storyName;
        /// The game speed the dialogue slowed, given back when it ends.
        float timeScaleBefore = 1;
    };
    platform::Fresh<State> state;
};

}  // namespace Story
