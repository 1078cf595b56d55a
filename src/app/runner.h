#pragma once
// The two ways the game runs: in a window, or headless at a fixed frame length.

#include "app/options.h"

namespace platform {
class Engine;
}

namespace app {

/// Sets the data directory, registers every scene and starts the chosen one. Returns false
/// (after printing why) when the scene does not exist.
bool prepareEngine(platform::Engine& engine, const Options& options);

int runHeadless(const Options& options);
int runWindow(const Options& options);

}  // namespace app
