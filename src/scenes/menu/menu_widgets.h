#pragma once
// Building blocks of the menu scenes: labels and buttons whose text follows the language, dark
// panels, sliders, and the transition circle that closes before a scene change.

#include <glm/vec2.hpp>
#include <string>

#include "help/text_table.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_label.h"
#include "presentation/circle_transition.h"

namespace scenes::menu {

platform::TextLabel* languageLabel(platform::Node* parent, const std::string& name,
                                   const texts::TextKey& key, glm::vec2 position, glm::vec2 size,
                                   int fontSize);
platform::Button* languageButton(platform::Node* parent, const std::string& name,
                                 const texts::TextKey& key, glm::vec2 position, glm::vec2 size);
/// A panel over the screen: a stretched node named name that dims what lies behind it, with
/// the panel's box as its first child; its controls go straight under the returned node.
platform::Node* modalPanel(platform::Node* parent, const std::string& name, glm::vec2 centre,
                           glm::vec2 size);
/// A 0..1 slider with a fill and a knob.
platform::Slider* volumeSlider(platform::Node* parent, const std::string& name, glm::vec2 centre,
                               float width);
/// The full-screen circle on a canvas above everything, opening as the scene starts.
CircleSceneTransition* buildTransition(platform::Scene& scene);
/// Makes the button close the circle around itself when pressed.
void closeCircleOnPress(platform::Button* button, CircleSceneTransition* transition);
/// The starry backdrop of the menus.
void buildBackdrop(platform::Node* canvas);

}  // namespace scenes::menu
