/*
 * Keeps one process-wide table of layer names and, per layer, a bit mask of the layers it collides
 * with. An empty name marks a free slot. Mask changes raise a version number, so a reader can
 * compare versions instead of masks.
 */
#include "platform/physics/layers.h"

#include <array>

#include "platform/log.h"

namespace platform {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kMaxLayers> names;
    std::array<std::uint32_t, Layers::kMaxLayers> masks;
    std::uint32_t version = 1;

    // The reset raises the initial version, so the first one visible outside is 2.
    LayerTable() { reset(); }
    void reset() {
        names = {};
        names[0] = "Default";
        names[1] = "MyBullets";
        names[2] = "EnemyBullets";
        masks.fill(Layers::kAllLayers);
        // Raised, not set back, so that a reset also shows up as a change.
        ++version;
    }
};

LayerTable& table() {
    static LayerTable t;
    return t;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first free slot, index 3 in a fresh table.
    if (name.empty()) return -1;
    const auto& names = table().names;
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the caller receives a reference that must outlive the call.
    static const std::string none;
    if (layer < 0 || layer >= kMaxLayers) return none;
    return table().names[static_cast<std::size_t>(layer)];
}

int Layers::add(std::string_view name) {
    if (name.empty()) {
        Log::error("A physics layer needs a name");
        return -1;
    }
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = table().names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return static_cast<int>(i);
        }
    }
    Log::error("No room for the physics layer '" + std::string(name) + "': all 32 are in use");
    return -1;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        // Skipping -1 avoids an invalid shift. "Default" and "EnemyBullets" give 1 | 4 = 5.
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void Layers::setCollision(int a, int b, bool collide) {
    // Rejected instead of clamped, since clamping would silently change the rules of "Default".
    if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) {
        Log::error("Physics layers are 0 to 31: cannot set the collision of " + std::to_string(a) +
                   " and " + std::to_string(b));
        return;
    }
    auto& masks = table().masks;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (collide) {
        // Both rows change together to keep the table symmetric: for layers 1 and 2, row 1 gets
        // bit 2 and row 2 gets bit 1.
        masks[ua] |= 1u << b;
        masks[ub] |= 1u << a;
    } else {
        masks[ua] &= ~(1u << b);
        masks[ub] &= ~(1u << a);
    }
    ++table().version;
}

bool Layers::collides(int a, int b) {
    return (table().masks[static_cast<std::size_t>(clamp(a))] >> clamp(b)) & 1u;
}

std::uint32_t Layers::collisionMask(int layer) {
    return table().masks[static_cast<std::size_t>(clamp(layer))];
}

std::uint32_t Layers::matrixVersion() {
    return table().version;
}

void Layers::reset() {
    table().reset();
}

}  // namespace platform
