#pragma once
// Base of everything drawn in the world. Each renderer carries a property block of named
// shader values ("_Health", "_Energy", ...) that its drawing turns into a visual effect.

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"

namespace platform {

struct Material;
struct RenderContext;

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
    bool empty() const { return floats_.empty() && vectors_.empty(); }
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
    ~Renderer() override;
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = properties_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
    const MaterialPropertyBlock& properties() const { return properties_; }

    /// Depth order: lower values are drawn first; equal orders draw the farther (larger z)
    /// first.
    int sortingOrder = 0;

    /// The material shared with other renderers (may be null: the default look).
    std::shared_ptr<Material> sharedMaterial;
    /// This renderer's own material: the first call copies the shared one, so changes stay
    /// with this renderer.
    Material& material();
    bool hasOwnMaterial() const { return ownsMaterial_; }

    /// A shader value as drawing sees it: the property block first, then the material.
    float effectFloat(std::string_view name, float fallback) const;
    glm::vec4 effectVector(std::string_view name, glm::vec4 fallback) const;
    bool hasEffect(std::string_view name) const;

    /// Draws this renderer; called by the scene renderer in depth order.
    virtual void draw(RenderContext& /*context*/) {}
    /// False when there is nothing to draw (drawing skips the renderer).
    virtual bool visible() const { return true; }

  protected:
    Renderer() = default;
    Renderer(const Renderer& other);

  private:
    MaterialPropertyBlock properties_;
    bool ownsMaterial_ = false;
};

}  // namespace platform
