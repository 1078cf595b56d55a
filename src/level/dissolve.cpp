#include "combat/entity.h"
#include "combat/entity_registry.h"
#include "core/common_log.h"
#include "core/common_render.h"
#include "cruiser/block.h"
#include "cruiser/block_registry.h"
#include "level/common_modes.h"
#include "level/common_stuff.h"

namespace {

constexpr const char* kDissolveProperty = "_Dissolve";
// The shader's value for a fully dissolved sprite.
constexpr float kFullDissolve = 4.5f;
constexpr float kToggleSeconds = 1;
constexpr int kToggleSteps = 30;

// Kills every enemy at position from or later, the last first: each death takes its enemy out
// of the list, and whatever a death does to the list, nothing past its end is read.
void killEnemiesFrom(std::size_t from) {
    for (std::size_t i = Common::AllEnemies.size(); i > from; --i) {
        if (i > Common::AllEnemies.size()) continue;
        if (Entity* enemy = Common::AllEnemies[i - 1].get()) enemy->Kill(true);
    }
}

void dissolveBlocks(float a, int steps) {
    const float dissolve = a * kFullDissolve / steps;
    const float alpha = 1 - a / steps;
    for (Block* block : Common::AllBlocks) {
        if (platform::SpriteRenderer* sprite = block->SpriteRend.get()) {
            Common::SetFloatInBlock(*sprite, kDissolveProperty, dissolve);
        }
        for (const auto& ref : block->def.adiditionalSprites) {
            if (platform::SpriteRenderer* extra = ref.get()) extra->color.a = alpha;
        }
    }
}

}  // namespace

namespace Common {

void DissolveAllBlocks(float time, int steps, bool dissolveBack, bool handleLootBan,
                       bool KillAllEnemies) {
    platform::Behaviour* host = alwaysActiveMono.get();
    if (!host) {
        DebugLogError("The dissolve has nothing to run on");
        return;
    }
    host->startTask(Dissolver(time, steps, dissolveBack, handleLootBan, KillAllEnemies));
}

platform::Task Dissolver(float time, int steps, bool dissolveBack, bool handleLootBan,
                         bool KillAllEnemies) {
    if (handleLootBan && !dissolveBack) LootForbidden = true;
    if (KillAllEnemies) startEnemyCnt = static_cast<int>(AllEnemies.size());
    for (int x = 1; x <= steps; ++x) {
        if (KillAllEnemies && !dissolveBack) {
            // The product first, so whole quotients stay whole.
            const double t = static_cast<double>(steps - x) * startEnemyCnt / steps;
            killEnemiesFrom(static_cast<std::size_t>(t));
        }
        dissolveBlocks(static_cast<float>(dissolveBack ? steps - x : x), steps);
        co_await platform::wait::seconds(time / steps);
    }
    if (handleLootBan && dissolveBack) LootForbidden = false;
}

}  // namespace Common

void CommonStuff::ToggleDissolve() {
    const bool back = dissolved;
    dissolved = !dissolved;
    Common::DissolveAllBlocks(kToggleSeconds, kToggleSteps, back, true, true);
}
