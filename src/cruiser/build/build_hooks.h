#pragma once
// What the build menu asks of tools that register themselves later: the wire tool, the sell
// tool, the statistics and the help box. An empty hook means the tool is not there; its part
// is skipped (a wire point test then says no).

#include <functional>
#include <string>

#include "core/common_grid.h"

namespace platform {
class LineRenderer;
class Node;
}  // namespace platform

struct BuildHooks {
    // Wire tool.
    static inline std::function<bool()> wireToolSelected;
    static inline std::function<void()> deselectWireTools;
    static inline std::function<bool(Vector2Int cell)> isPointGood;
    static inline std::function<void()> selectWirePoint;
    /// The selected item's line renderer, or null when it is not a wire item.
    static inline std::function<void(platform::LineRenderer* wire)> setWire;
    /// Wire animations run this many times faster (100 on opening, 0.01 on closing).
    static inline std::function<void(float factor)> scaleWireAnimations;
    // Sell tool.
    static inline std::function<bool()> sellToolOn;
    static inline std::function<void(bool on)> toggleSellTool;
    // Statistics: one more built turret of that ID.
    static inline std::function<void(int id)> addBuiltTower;
    // Help box: the help of a template's wire or entity, and a plain help text.
    static inline std::function<void(const platform::Node& prefabRoot, bool isWire)> showItemHelp;
    static inline std::function<void(const std::string& text)> showHelpText;

    static bool WireToolSelected() { return wireToolSelected && wireToolSelected(); }
    static bool SellToolOn() { return sellToolOn && sellToolOn(); }

    static void Clear() {
        wireToolSelected = nullptr;
        deselectWireTools = nullptr;
        isPointGood = nullptr;
        selectWirePoint = nullptr;
        setWire = nullptr;
        scaleWireAnimations = nullptr;
        sellToolOn = nullptr;
        toggleSellTool = nullptr;
        addBuiltTower = nullptr;
        showItemHelp = nullptr;
        showHelpText = nullptr;
    }
};
