/*
 * Turns a script target into a point on the screen. A target with a path goes to control, which
 * answers the centre of that control's canvas rect; one without goes to cell, which projects a
 * grid cell through the main camera. Failure gives nullopt and a reason in why, which success
 * leaves untouched. Nothing is cached, so the answer holds for the scene as it is at the call.
 */
#include "app/screen_locator.h"

#include "core/common_grid.h"
#include "core/common_state.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace app {

std::optional<glm::vec2> EngineLocator::locate(const ScriptTarget& target, std::string& why) const {
    if (target.path.empty()) return cell(target.cellX, target.cellY, why);
    return control(target.path, why);
}

std::optional<glm::vec2> EngineLocator::control(const std::string& path, std::string& why) const {
    // Controls that survive scene loads live in the persistent scene.
    platform::Node* node = engine_.activeScene().find(path);
    // The active scene is asked first, so its node wins when both scenes match the path.
    if (!node) node = engine_.persistentScene().find(path);
    if (!node) {
        why = "'" + path + "' matches nothing";
        return std::nullopt;
    }
    // A hidden control cannot be pressed: the press would land on whatever lies beneath.
    if (!node->activeInHierarchy()) {
        why = "'" + path + "' is hidden";
        return std::nullopt;
    }
    const auto* rect = node->getBehaviour<platform::RectTransform>();
    if (!rect || !node->getBehaviourInParent<platform::Canvas>()) {
        why = "'" + path + "' is not a control on a canvas";
        return std::nullopt;
    }
    // Canvases overlay the screen: their world space is screen pixels.
    const auto corners = rect->worldCorners();
    // Corners 0 and 2 are opposite, so their midpoint is the centre: (100,50) and (300,90) give
    // (200,70).
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    return glm::vec2(centre.x, centre.y);
}

std::optional<glm::vec2> EngineLocator::cell(int x, int y, std::string& why) const {
    const std::string name = "cell " + std::to_string(x) + " " + std::to_string(y);
    const platform::Camera* camera = Common::mainCamera.get();
    if (!camera || !camera->isActiveAndEnabled()) {
        why = name + ": the scene has no main camera";
        return std::nullopt;
    }
    // Tested before projecting, so a mistyped cell is reported instead of pressed somewhere
    // outside the grid.
    if (!core::gridGeometry().IsInside({x, y})) {
        why = name + " is off the grid";
        return std::nullopt;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(Common::CellToWorld(Vector2Int{x, y}));
    return glm::vec2(screen.x, screen.y);
}

}  // namespace app
