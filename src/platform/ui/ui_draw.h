#pragma once
// Drawing of the scene's canvases: canvases by sorting order, each tree parent first, with
// canvas-group alpha, animation-flag fades and rect-mask clipping.

namespace platform {

class Scene;
struct RenderContext;

void drawCanvases(RenderContext& context, Scene& scene);

}  // namespace platform
