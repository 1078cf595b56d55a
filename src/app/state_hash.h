#pragma once
// A fingerprint of the running game: every node's name, activation and placement, the clocks,
// the random source and the status a headless run prints (money, health, waves, charges,
// inventory, grades). Two runs with the same seed and input give the same value.

#include <cstdint>

#include "platform/engine.h"

namespace app {

std::uint64_t stateHash(platform::Engine& engine);
std::size_t nodeCount(platform::Engine& engine);

}  // namespace app
