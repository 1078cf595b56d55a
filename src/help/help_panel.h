#pragma once
// A ready help box on a canvas: the panel, the text in a vertical layout that also takes the
// keyword buttons, the back control, the game's colour tags, damage colours and the energy
// and armour keywords.

#include <glm/vec2.hpp>
#include <string>

#include "help/simple_help_box.h"

namespace platform {
class Node;
}

namespace SimpleHelp {

SimpleHelpBox* createHelpPanel(platform::Node* canvas, const std::string& name, glm::vec2 centre,
                               glm::vec2 size);

}  // namespace SimpleHelp
