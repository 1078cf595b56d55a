#pragma once
// Keeps a line renderer in one colour: the one its object's animation sets in currentColor.

#include <glm/vec4.hpp>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/render/line_renderer.h"

class LineTint : public platform::Cloneable<LineTint> {
  public:
    std::string_view typeName() const override { return "LineTint"; }

    /// The line renderer on this object, taken at creation.
    platform::Ref<platform::LineRenderer> lineRenderer;
    glm::vec4 currentColor{1, 1, 1, 1};

    void awake() override;
    void update() override;
};
