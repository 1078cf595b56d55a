#pragma once
// Builds the shuttle's scene object from its content: body, colliders, sprite, exhaust, the
// collector point and the content's own gun, until LoadShip fits the build's hull and guns.

#include <glm/vec3.hpp>

#include "platform/scene.h"
#include "shuttle/shuttle_content.h"

class MyShip;

namespace shuttle {

/// A node named "MyShip" at a point; the HUD's controls are handed over afterwards.
MyShip* buildShuttle(platform::Scene& scene, const ShuttleContent& content, glm::vec3 at);

}  // namespace shuttle
