// The in-level dialogue box: a panel low on the screen whose tap moves the dialogue on. Its
// renderer is the level's Dialogues service; it stays hidden until a dialogue plays.

#include "help/simple_help_box.h"
#include "help/two_language_ui.h"
#include "platform/ui/ui_builder.h"
#include "scenes/main/main_parts.h"
#include "story/dialogue_renderer.h"
#include "story/story_text_keys.h"

namespace scenes::main {

void buildDialogueBox(MainParts& parts) {
    platform::Image* panel =
        darkPanel(parts.canvas, "DialogueBox", layout::kDialogueBox, layout::kDialogueBoxSize);
    platform::Node* box = panel->node();
    platform::Button* tap = platform::ui::createButton(
        box, "Tap", "", layout::kDialogueBoxSize / 2.0f, layout::kDialogueBoxSize, {0, 0});
    tap->node()->getBehaviour<platform::Image>()->color = {0, 0, 0, 0};
    platform::TextLabel* text = platform::ui::createLabel(
        box, "DialogueText", "", layout::kDialogueBoxSize / 2.0f, layout::kDialogueBoxSize - 40.0f,
        20, platform::TextAnchor::MiddleLeft, {0, 0});
    text->raycastTarget = false;
    // For a new player: the box is the button.
    platform::TextLabel* hint =
        texts::twoLanguageLabel(box, "TapHint", Story::text::kTapHint,
                                {layout::kDialogueBoxSize.x - 130, 14}, {240, 22}, 14);
    hint->alignment = platform::TextAnchor::MiddleRight;
    hint->color = {0.55f, 0.6f, 0.7f, 1};

    auto* renderer = box->addBehaviour<Story::DialogueRenderer>();
    renderer->text = text;
    // The speakers' names use the help box's colour words.
    renderer->replaceColors = [](std::string line) {
        const SimpleHelp::SimpleHelpBox* help = Common::helpBox.get();
        return help ? help->ReplaceColorTags(std::move(line)) : line;
    };
    tap->onClick.AddListener([renderer] { renderer->Next(); });
    box->setActive(false);
}

}  // namespace scenes::main
