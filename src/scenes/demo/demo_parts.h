#pragma once
// The pieces of the demo scene, each built by its own file.

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "help/text_table.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace platform {
class Canvas;
}

namespace scenes::demo {

/// A caption for a world object, placed on the canvas under it (or at `at` when given).
struct WorldLabel {
    platform::Node* node;
    std::string text;
    std::optional<glm::vec3> at;
};

/// A label with the content text of key, rewritten on every language change.
platform::TextLabel* languageLabel(
    platform::Node* parent, const std::string& name, const texts::TextKey& key, glm::vec2 position,
    glm::vec2 size, int fontSize,
    platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);
/// A button whose caption is the content text of key, rewritten on every language change.
platform::Button* languageButton(platform::Node* parent, const std::string& name,
                                 const texts::TextKey& key, glm::vec2 position, glm::vec2 size);

void buildWorld(platform::Scene& scene, std::vector<WorldLabel>& labels);
/// Buttons, slider, fills, scroll view, layout, animation flags, joystick, event triggers.
void buildWidgets(platform::Node* canvas);
/// Labels in both languages, markup, alignment and best fit.
void buildTexts(platform::Node* canvas);
/// HUD widgets, sounds, the language switch and the world followers.
void buildHud(platform::Scene& scene, platform::Node* canvas);
/// Two help boxes (Russian and English) with keyword buttons, tables and damage lines.
void buildHelp(platform::Node* canvas);
/// The transition circle on its own canvas above everything.
void buildTransition(platform::Scene& scene);

}  // namespace scenes::demo
