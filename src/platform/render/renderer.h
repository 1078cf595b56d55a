#pragma once
// Base of everything drawn in the world. Each renderer carries a property block of named
// shader values ("_Health", "_Energy", ...) that its drawing turns into a visual effect.

#include <glm/vec4.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"

namespace platform {

/// Named float and vector values; a value copy, like a material copy.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, glm::vec4 value);
    void SetColor(std::string_view name, glm::vec4 rgba) { SetVector(name, rgba); }
    float GetFloat(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    bool HasVector(std::string_view name) const;
    void Clear() {
        floats_.clear();
        vectors_.clear();
    }
    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, glm::vec4>> vectors_;
};

class Renderer : public Behaviour {
public:
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = properties_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
    const MaterialPropertyBlock& properties() const { return properties_; }

    /// Depth order: lower values are drawn first.
    int sortingOrder = 0;

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;

private:
    MaterialPropertyBlock properties_;
};

}  // namespace platform
