#pragma once
// Short ways to build UI in scene builders: a canvas with its event system, rect nodes,
// images, labels and buttons. Positions are anchored positions in the parent's rect.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace platform::ui {

/// A canvas at the top of the scene (1280 x 720 reference) and, when the scene has none,
/// an event system.
Canvas* createCanvas(Scene& scene, const std::string& name = "Canvas", int sortingOrder = 0);
/// A rect node anchored at anchor (both anchors) with the pivot at its centre.
RectTransform* createRect(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                          glm::vec2 anchor = {0.5f, 0.5f});
/// A rect stretched over the whole parent, inset by margin.
RectTransform* createStretched(Node* parent, const std::string& name, float margin = 0);
Image* createImage(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                   glm::vec4 color, const std::string& sprite = {},
                   glm::vec2 anchor = {0.5f, 0.5f});
TextLabel* createLabel(Node* parent, const std::string& name, const std::string& text,
                       glm::vec2 position, glm::vec2 size, int fontSize = 18,
                       TextAnchor alignment = TextAnchor::MiddleCenter,
                       glm::vec2 anchor = {0.5f, 0.5f});
/// An image with a button and a centred label child named "Text".
Button* createButton(Node* parent, const std::string& name, const std::string& text,
                     glm::vec2 position, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f});

}  // namespace platform::ui
