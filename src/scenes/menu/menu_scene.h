#pragma once
// The main menu, "Menu": the campaign and endless buttons with the stored endless run, the
// settings panel, the About panel, the language choice of the first start and the music.

namespace platform {
class Engine;
}

namespace scenes {

void registerMenuScene(platform::Engine& engine);

}  // namespace scenes
