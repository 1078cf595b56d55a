#pragma once
// Shader values on one renderer. Each call reads the renderer's property block into the shared
// scratch block, changes the value and writes it back, so values set earlier survive; material
// assets are never changed. Not re-entrant: the scratch block is shared.

#include <glm/vec4.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/renderer.h"

namespace Common {

void SetFloatInBlock(platform::Renderer& renderer, std::string_view name, float value);
void SetVectorInBlock(platform::Renderer& renderer, std::string_view name, glm::vec4 value);
void SetColorInBlock(platform::Renderer& renderer, std::string_view name, glm::vec4 rgba);
void SetFloatsInBlock(platform::Renderer& renderer,
                      const std::vector<std::pair<std::string, float>>& values);
float GetFloatFromBlock(const platform::Renderer& renderer, std::string_view name);
glm::vec4 GetVectorFromBlock(const platform::Renderer& renderer, std::string_view name);

}  // namespace Common
