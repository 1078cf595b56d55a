/*
 * Creates labels and buttons whose text follows the current language, and builds the demo's text
 * panel with them. The two public helpers first set the text for the language of the moment, then
 * attach a MultiLangText holding all the translations for later changes. The samples in the
 * panel's upper part bypass this and stay in one language each.
 */
#include "help/multi_lang.h"
#include "platform/ui/ui_builder.h"
#include "scenes/demo/demo_parts.h"
#include "scenes/demo/demo_text_keys.h"

namespace scenes::demo {

using namespace platform;
using platform::ui::createImage;
using platform::ui::createLabel;

namespace {

// Hands the behaviour both its label and the key's text in every language, so a later change needs
// no second lookup by key.
void followLanguage(TextLabel* label, const texts::TextKey& key) {
    auto* languages = label->node()->addBehaviour<MultiLangText>();
    languages->thisText = label;
    languages->textInLanguages = texts::Get(key).textInLangs;
}

}  // namespace

TextLabel* languageLabel(Node* parent, const std::string& name, const texts::TextKey& key,
                         glm::vec2 position, glm::vec2 size, int fontSize, TextAnchor alignment) {
    TextLabel* label =
        createLabel(parent, name, texts::Text(key), position, size, fontSize, alignment);
    followLanguage(label, key);
    return label;
}

Button* languageButton(Node* parent, const std::string& name, const texts::TextKey& key,
                       glm::vec2 position, glm::vec2 size) {
    Button* button = platform::ui::createButton(parent, name, texts::Text(key), position, size);
    // The caption is a child of the button; a button without one is still returned, just with
    // nothing to translate.
    if (TextLabel* caption = button->node()->getBehaviourInChildren<TextLabel>()) {
        followLanguage(caption, key);
    }
    return button;
}

void buildTexts(Node* canvas) {
    // The language's enum value serves as the index into textInLangs, so the texts must be stored
    // in enum order.
    constexpr auto kRus = static_cast<std::size_t>(Language::Rus);
    constexpr auto kEng = static_cast<std::size_t>(Language::Eng);
    Image* p =
        createImage(canvas, "TextPanel", {330, 62}, {640, 118}, {1, 1, 1, 1}, "ui_panel", {0, 0});
    Node* n = p->node();
    // One sample in each language, whatever the current one: the panel shows both scripts.
    createLabel(n, "Russian", texts::Get(text::kRussianSample).textInLangs[kRus], {-10, 36},
                {600, 30}, 18, TextAnchor::MiddleLeft);
    createLabel(n, "English", texts::Get(text::kEnglishSample).textInLangs[kEng], {-10, 8},
                {600, 26}, 16, TextAnchor::MiddleLeft);
    TextLabel* left = languageLabel(n, "Left", text::kAlignLeft, {-220, -22}, {150, 22}, 14,
                                    TextAnchor::MiddleLeft);
    TextLabel* centre = languageLabel(n, "Center", text::kAlignCentre, {-60, -22}, {150, 22}, 14,
                                      TextAnchor::MiddleCenter);
    TextLabel* right = languageLabel(n, "Right", text::kAlignRight, {100, -22}, {150, 22}, 14,
                                     TextAnchor::MiddleRight);
    // Each frame copies its label's position and its 150 by 22 size, so the alignment of the text
    // can be judged against the edges. The labels stand 160 apart, which leaves a gap of 10
    // between frames.
    for (TextLabel* l : {left, centre, right}) {
        Image* frame =
            createImage(n, l->node()->name() + "Frame", l->rectTransform()->anchoredPosition(),
                        {150, 22}, {1, 1, 1, 0.08f});
        // Moved to the front of the sibling order so that it draws beneath the text, although it
        // was created after it.
        frame->node()->setAsFirstSibling();
    }
    TextLabel* fit = languageLabel(n, "BestFit", text::kBestFit, {240, -22}, {140, 30}, 30);
    // The label asks for size 30, and best fit may reduce that to as little as 6 to keep the text
    // within its 140 by 30 box.
    fit->resizeTextForBestFit = true;
    fit->resizeTextMinSize = 6;
    fit->resizeTextMaxSize = 30;
    createImage(n, "BestFitFrame", {240, -22}, {140, 30}, {1, 1, 1, 0.08f})
        ->node()
        ->setAsFirstSibling();
}

}  // namespace scenes::demo
