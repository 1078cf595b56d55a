#pragma once
// What animation flags do to a node's look while drawing: fade, scale, tint and flash. The
// animator on the node (or on its parent) supplies it.

namespace platform {

class Node;

struct VisualState {
    float alpha = 1;
    float scale = 1;
    float tint = 1;   // 1 = as authored, lower = greyed
    float flash = 0;  // additive glow
};

VisualState visualStateOf(const Node& node);

}  // namespace platform
