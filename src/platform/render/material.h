#pragma once
// A material: a named look (the effect its renderers draw) with a base colour and named shader
// values. Materials are values: copying one gives an independent material.

#include <glm/vec4.hpp>
#include <string>

#include "platform/render/renderer.h"

namespace platform {

struct Material {
    std::string name = "Default";
    glm::vec4 color{1, 1, 1, 1};
    MaterialPropertyBlock values;

    void SetFloat(std::string_view n, float v) { values.SetFloat(n, v); }
    void SetVector(std::string_view n, glm::vec4 v) { values.SetVector(n, v); }
    void SetColor(std::string_view n, glm::vec4 v) { values.SetVector(n, v); }
    float GetFloat(std::string_view n) const { return values.GetFloat(n); }
    glm::vec4 GetVector(std::string_view n) const { return values.GetVector(n); }
    bool HasProperty(std::string_view n) const { return values.HasFloat(n) || values.HasVector(n); }
};

}  // namespace platform
