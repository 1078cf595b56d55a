#pragma once
// The hangar's tuned numbers (content/hangar/hangar.json): the screen's layout rules, the drag
// handles' movement and connector line, and the parts the item panel gives once.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "shuttle/hangar/drag_n_dropper.h"
#include "shuttle/hangar/shuttle_menu.h"

namespace Items {

struct HangarContent {
    ShuttleMenuDef menu;
    DragDef drag;
    glm::ivec3 addMoney{0, 0, 0};
};

/// Problems go to errors as "hangar.json:LINE: message"; a value with a problem keeps its
/// default.
HangarContent parseHangarContent(const std::string& text, std::vector<std::string>& errors);
HangarContent loadHangarContent(const std::string& contentDirectory,
                                std::vector<std::string>& errors);

}  // namespace Items
