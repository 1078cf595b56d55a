/*
 * Collects the names of the Memory stories and builds the panel that announces one. The set lets a
 * caller test a story by its name alone. The panel comes back inactive, with its title and text
 * placed inside it by measures taken from kSize.
 */
#include "story/memory_notice.h"

#include "help/two_language_ui.h"
#include "platform/ui/ui_builder.h"
#include "story/story_text_keys.h"

namespace Story {
namespace {

constexpr glm::vec2 kCentre{640, 420};
constexpr glm::vec2 kSize{720, 130};

}  // namespace

std::set<std::string, std::less<>> MemoryStoryNames(const StoryLibrary& library) {
    std::set<std::string, std::less<>> names;
    for (const auto& [name, story] : library.stories()) {
        if (story.def.storyType == StoryTypes::Memory) names.insert(name);
    }
    return names;
}

platform::Node* buildMemoryNotice(platform::Node* canvas) {
    platform::Image* panel = platform::ui::createImage(
        canvas, "MemoryNotice", kCentre, kSize, {0.03f, 0.04f, 0.08f, 0.92f}, "ui_panel", {0, 0});
    // Neither the panel nor its two labels take raycasts, so the notice does not catch taps meant
    // for what lies beneath it.
    panel->raycastTarget = false;
    platform::Node* box = panel->node();
    platform::TextLabel* title = texts::twoLanguageLabel(
        box, "Title", text::kMemoryTitle, {kSize.x / 2, kSize.y - 38}, {kSize.x - 40, 44}, 30);
    title->color = {0.75f, 0.85f, 1, 1};
    title->raycastTarget = false;
    texts::twoLanguageLabel(box, "Text", text::kMemoryNotice, {kSize.x / 2, 40}, {kSize.x - 40, 40},
                            20)
        ->raycastTarget = false;
    box->setActive(false);
    return box;
}

}  // namespace Story
