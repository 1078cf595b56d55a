/*
 * Gives the shader-value calls one common round trip: fetch the shared block, fill it from the
 * renderer, then read a value or change some and hand the block back. Filling comes first because
 * the block may still hold what a call for another renderer left in it. Colours travel as plain
 * vectors.
 */
#include "core/common_render.h"

#include "core/common_state.h"

namespace Common {
namespace {

// Creates the block on first need, so these calls also work before the bootstrap has made one.
platform::MaterialPropertyBlock& scratch() {
    if (!_prBlock) _prBlock = std::make_unique<platform::MaterialPropertyBlock>();
    return *_prBlock;
}

}  // namespace

void SetFloatInBlock(platform::Renderer& renderer, std::string_view name, float value) {
    platform::MaterialPropertyBlock& block = scratch();
    renderer.GetPropertyBlock(block);
    block.SetFloat(name, value);
    renderer.SetPropertyBlock(block);
}

void SetVectorInBlock(platform::Renderer& renderer, std::string_view name, glm::vec4 value) {
    platform::MaterialPropertyBlock& block = scratch();
    renderer.GetPropertyBlock(block);
    block.SetVector(name, value);
    renderer.SetPropertyBlock(block);
}

void SetColorInBlock(platform::Renderer& renderer, std::string_view name, glm::vec4 rgba) {
    SetVectorInBlock(renderer, name, rgba);
}

void SetFloatsInBlock(platform::Renderer& renderer,
                      const std::vector<std::pair<std::string, float>>& values) {
    // An empty batch leaves the renderer untouched; otherwise one read and one write serve all the
    // values.
    if (values.empty()) return;
    platform::MaterialPropertyBlock& block = scratch();
    renderer.GetPropertyBlock(block);
    for (const auto& [name, value] : values) block.SetFloat(name, value);
    renderer.SetPropertyBlock(block);
}

float GetFloatFromBlock(const platform::Renderer& renderer, std::string_view name) {
    platform::MaterialPropertyBlock& block = scratch();
    renderer.GetPropertyBlock(block);
    return block.GetFloat(name);
}

glm::vec4 GetVectorFromBlock(const platform::Renderer& renderer, std::string_view name) {
    platform::MaterialPropertyBlock& block = scratch();
    renderer.GetPropertyBlock(block);
    return block.GetVector(name);
}

}  // namespace Common
