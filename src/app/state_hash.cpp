/*
 * Folds the persistent scene, the active scene, the clocks, the random state, the language and the
 * status line into one 64-bit number, byte by byte. Each byte is mixed into the running value, so
 * the order of the calls is part of the result: moving, adding or dropping one changes the hash of
 * an unchanged run.
 */
#include "app/state_hash.h"

#include <cstring>

#include "app/status_report.h"
#include "core/common_state.h"

namespace app {
namespace {

struct Fnv {
    std::uint64_t value = 1469598103934665603ull;
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void add(const T& v) {
        // Takes the raw bytes, so T must be a plain value without padding or pointers, or equal
        // values could hash differently.
        bytes(&v, sizeof v);
    }
};

void hashTree(const platform::Node& node, Fnv& h) {
    h.bytes(node.name().data(), node.name().size());
    h.add(node.activeSelf());
    const glm::vec3 p = node.localPosition();
    h.add(p.x);
    h.add(p.y);
    h.add(p.z);
    h.add(node.localRotation());
    // Keeps apart trees that list the same nodes in the same order but nest them differently.
    h.add(node.childCount());
    for (const auto& c : node.children()) hashTree(*c, h);
}

std::size_t countTree(const platform::Node& node) {
    std::size_t n = 1;
    for (const auto& c : node.children()) n += countTree(*c);
    return n;
}

}  // namespace

std::uint64_t stateHash(platform::Engine& engine) {
    Fnv h;
    hashTree(*engine.persistentScene().root(), h);
    hashTree(*engine.activeScene().root(), h);
    h.add(engine.time().time());
    h.add(engine.time().frameCount());
    h.add(engine.random().state());
    // What the nodes do not show: money, health, waves, charges, the inventory and grades.
    h.add(Common::GetLanguage());
    // Numbers enter here as printed, so energies of 1.001 and 1.004 both count as 1.00.
    const std::string status = statusLine(engine);
    h.bytes(status.data(), status.size());
    return h.value;
}

std::size_t nodeCount(platform::Engine& engine) {
    // The hidden scene roots are not nodes of the game.
    return countTree(*engine.persistentScene().root()) + countTree(*engine.activeScene().root()) -
           2;
}

}  // namespace app
