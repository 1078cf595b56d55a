#pragma once
// The pieces of the demo scene, each built by its own file.

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.h"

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

void buildWorld(platform::Scene& scene, std::vector<WorldLabel>& labels);
/// Buttons, slider, fills, scroll view, layout, animation flags, joystick, event triggers.
void buildWidgets(platform::Node* canvas);
/// Labels in both languages, markup, alignment and best fit.
void buildTexts(platform::Node* canvas);

}  // namespace scenes::demo
