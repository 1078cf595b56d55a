#pragma once
// The story scene, "Story": the full-screen player of the story chosen for it, or of the
// chosen campaign level's story, followed by the story's next scene.

namespace platform {
class Engine;
}

namespace scenes {

void registerStoryScene(platform::Engine& engine);

}  // namespace scenes
