/*
 * Creates a label or button with its text in the current language, then attaches a MultiLangText
 * that holds every translation and the label to update, both taken from a single Get.
 */
#include "help/two_language_ui.h"

#include "help/multi_lang.h"
#include "platform/node.h"
#include "platform/ui/ui_builder.h"

namespace texts {

platform::TextLabel* twoLanguageLabel(platform::Node* parent, const std::string& name,
                                      const TextKey& key, glm::vec2 position, glm::vec2 size,
                                      int fontSize) {
    const MLString text = Get(key);
    platform::TextLabel* label =
        platform::ui::createLabel(parent, name, text.Text(), position, size, fontSize,
                                  platform::TextAnchor::MiddleCenter, {0, 0});
    // The label takes no pointer hits, so it does not block controls beneath it.
    label->raycastTarget = false;
    auto* languages = label->node()->addBehaviour<MultiLangText>();
    languages->thisText = label;
    languages->textInLanguages = text.textInLangs;
    return label;
}

platform::Button* twoLanguageButton(platform::Node* parent, const std::string& name,
                                    const TextKey& key, glm::vec2 position, glm::vec2 size) {
    const MLString text = Get(key);
    platform::Button* button =
        platform::ui::createButton(parent, name, text.Text(), position, size, {0, 0});
    // The caption is looked up by node name; if there is no "Text" node, the button is still
    // returned, but without the MultiLangText.
    if (platform::Node* caption = button->node()->find("Text")) {
        auto* languages = caption->addBehaviour<MultiLangText>();
        languages->thisText = caption->getBehaviour<platform::TextLabel>();
        languages->textInLanguages = text.textInLangs;
    }
    return button;
}

}  // namespace texts
