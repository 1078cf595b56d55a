/*
 * Stores named shader values and resolves what a drawing renderer sees. A value is looked up first
 * in the renderer's own property block, then in its material's values, and last in the caller's
 * fallback. Materials are shared between renderers until material() is called, which makes a
 * private copy and marks it as owned. Copying a renderer keeps that distinction.
 */
#include "platform/render/renderer.h"

#include "platform/render/material.h"

namespace platform {
namespace {
// Linear search for an exact name. The pointer leads into the vector, so it is good only until the
// next insertion.
template <class V>
V* findValue(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [n, v] : list) {
        if (n == name) return &v;
    }
    return nullptr;
}
template <class V>
const V* findValue(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (const auto& [n, v] : list) {
        if (n == name) return &v;
    }
    return nullptr;
}
}  // namespace

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    if (float* v = findValue(floats_, name)) {
        *v = value;
    } else {
        // The name was not found, so appending keeps names unique within the list.
        floats_.emplace_back(std::string(name), value);
    }
}

void MaterialPropertyBlock::SetVector(std::string_view name, glm::vec4 value) {
    if (glm::vec4* v = findValue(vectors_, name)) {
        *v = value;
    } else {
        vectors_.emplace_back(std::string(name), value);
    }
}

// A missing name reads as 0, the same as a stored 0; HasFloat tells them apart.
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    const float* v = findValue(floats_, name);
    return v ? *v : 0.0f;
}

glm::vec4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    const glm::vec4* v = findValue(vectors_, name);
    return v ? *v : glm::vec4(0);
}

bool MaterialPropertyBlock::HasFloat(std::string_view name) const {
    return findValue(floats_, name) != nullptr;
}

bool MaterialPropertyBlock::HasVector(std::string_view name) const {
    return findValue(vectors_, name) != nullptr;
}

Renderer::~Renderer() = default;

Renderer::Renderer(const Renderer& other)
    : Behaviour(other), sortingOrder(other.sortingOrder), properties_(other.properties_) {
    // A copied renderer shares the authored material, but a private copy stays private.
    if (other.ownsMaterial_ && other.sharedMaterial) {
        sharedMaterial = std::make_shared<Material>(*other.sharedMaterial);
        ownsMaterial_ = true;
    } else {
        // Ownership stays false here, so a later material() call on the copy still clones before
        // any change.
        sharedMaterial = other.sharedMaterial;
    }
}

Material& Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                        : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

float Renderer::effectFloat(std::string_view name, float fallback) const {
    // Presence decides, not the value: a 0 set in the block hides a material's 0.8.
    if (properties_.HasFloat(name)) return properties_.GetFloat(name);
    if (sharedMaterial && sharedMaterial->values.HasFloat(name)) {
        return sharedMaterial->values.GetFloat(name);
    }
    return fallback;
}

glm::vec4 Renderer::effectVector(std::string_view name, glm::vec4 fallback) const {
    if (properties_.HasVector(name)) return properties_.GetVector(name);
    if (sharedMaterial && sharedMaterial->values.HasVector(name)) {
        return sharedMaterial->values.GetVector(name);
    }
    return fallback;
}

// Floats and vectors are separate lists, so a name held as either kind counts.
bool Renderer::hasEffect(std::string_view name) const {
    return properties_.HasFloat(name) || properties_.HasVector(name) ||
           (sharedMaterial && sharedMaterial->HasProperty(name));
}

}  // namespace platform
