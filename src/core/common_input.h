#pragma once
// Pointer and tap input of the game: one pointer (mouse, or the first touch) and short taps.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Common {

/// The mouse position when a mouse is present; else the first touch; else (0, 0).
glm::vec2 PointerPos();
/// Whether the pointer is over on-screen UI. -999 takes the first touch, else the mouse.
bool IsPointerOverGUI(int pointerID = -999);
/// True in the frame the pointer goes down outside the UI; point in world coordinates.
bool OnClick(glm::vec2& point);
/// A short tap, reported when it ends: under maxTime game seconds and maxDist pixels of
/// movement with touches; any release of the primary button with a mouse.
bool onShortClickout(glm::vec2& point, float maxDist, float maxTime);
/// Whether a world position is on the main camera's screen (with a margin of screenSize
/// viewports).
bool IsVisibleByMainCam(glm::vec3 worldPos, float screenSize);

}  // namespace Common
