/*
 * Flies the boss: it eases the speed towards a target, passes the fire flag to the turrets, starts
 * the dialogue and takes the ship apart at the end. start() collects the parts and turrets from
 * the child nodes, and fixedUpdate() does nothing until that is done. Each physics step then looks
 * for a target when due, adjusts the speed and leaves the movement itself to SimpleMob. The end
 * comes as a "KillBoss" message, which the core part sends up the node tree; after it the killed
 * flag stops both further steps and a second run.
 */
#include "enemies/boss1.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "combat/game_clock.h"
#include "combat/turrets/gun.h"
#include "core/common_state.h"
#include "core/common_time.h"
#include "core/services/dialogues.h"
#include "core/services/service.h"
#include "enemies/boss1_part.h"
#include "enemies/level_manager.h"
#include "platform/engine.h"
#include "platform/node.h"

namespace {
/// A target speed this low stops the boss changing its circling direction.
constexpr float kStoppedSpeed = 0.1f;
constexpr float kFacingShare = 0.75f;
}  // namespace

// The current speed is left alone; fixedUpdate() moves it towards this target. Zeroing the chance
// is one-way: a higher speed set later does not bring it back.
void Boss1::SetSpeed(float value) {
    bossState->_targetSpeed = value;
    if (value <= kStoppedSpeed) def.changeDirectionChance = 0;
}

void Boss1::SetShouldShoot(bool value) {
    bossState->_shouldShoot = value;
    for (const auto& ref : bossState->guns) {
        if (Gun* gun = ref.get()) gun->def.ShouldShoot = value;
    }
}

// The core part knows the boss by this message, not by a direct call, so the name must match the
// one in Boss1Part::Kill.
void Boss1::awake() {
    onMessage("KillBoss", [this] { KillBoss(); });
}

void Boss1::start() {
    // Starting with the target equal to the current speed means no easing until SetSpeed() is
    // called.
    bossState->_targetSpeed = Speed();
    std::vector<Boss1Part*> parts;
    node()->getBehavioursInChildren<Boss1Part>(parts, true);
    for (Boss1Part* part : parts) bossState->parts.emplace_back(part);
    std::vector<Gun*> guns;
    node()->getBehavioursInChildren<Gun>(guns, true);
    for (Gun* gun : guns) bossState->guns.emplace_back(gun);

    const LevelManager* driver = Common::lvlManger.get();
    const MobSpawner* spawner = driver ? driver->spawner.get() : nullptr;
    // The damage is multiplied in place, once per boss: 4 with a modifier of 1.5 becomes 6.
    // Without a level manager or spawner it stays as authored.
    if (bossDef.applyLevelToGunDamage && spawner) {
        const float attack = spawner->attackModifier.GetValue(driver->BossLevel());
        for (Gun* gun : guns) {
            for (float& d : gun->def.damage) d *= attack;
        }
    }

    state->rb = node()->getBehaviour<platform::RigidBody2D>();
    state->searchCriteria = Pathfinder::GetFuncBySearchType(def.TargetSearchType);
    state->startEmission.clear();
    for (const auto& flame : def.Engines) {
        // A missing flame still gets an entry of 0, so the indexes here keep matching those of
        // def.Engines.
        state->startEmission.push_back(flame ? flame->rateOverTime : 0.0f);
    }
    state->created = true;
}

// The point passed on lies three quarters of the way from (0, 0, preferableDistance) to the
// target: with a distance of 8, a target at (10, 4, 0) becomes (7.5, 3, 2).
void Boss1::Rotate(glm::vec3 targetPos) {
    const glm::vec3 forward(0, 0, def.preferableDistance);
    SimpleMob::Rotate(forward + (targetPos - forward) * kFacingShare);
}

void Boss1::fixedUpdate() {
    if (!state->created || bossState->killed) return;
    const float now = combat::GameClock();
    if (now - state->_lastTargetCheckTime > def.UpdateTime) {
        state->_lastTargetCheckTime = now;
        if (def.searchProtector) FindProtector();
        FindTarget();
    }
    const float speed = Speed();
    if (speed != bossState->_targetSpeed) {
        const float step = platform::engine().time().fixedDeltaTime();
        // A boss at a standstill jumps to its target at once.
        const float t =
            speed > 0 ? std::clamp(step / speed / bossDef.speedDamping, 0.0f, 1.0f) : 1.0f;
        // With speed 2, target 1, damping 5 and a step of 0.02, t is 0.002 and the speed drops to
        // 1.998. The share grows as the speed falls and reaches 1 at 0.004.
        def._speed = speed + (bossState->_targetSpeed - speed) * t;
    }
    SetShouldShoot(ShouldShoot());
    playDialogueWhenNear();
    SimpleMob::fixedUpdate();
}

void Boss1::playDialogueWhenNear() {
    if (bossState->dialoguePlayed) return;
    const platform::Camera* camera = Common::mainCamera.get();
    if (!camera) return;
    const glm::vec2 d = glm::vec2(camera->node()->position()) - glm::vec2(position());
    // Squared distances spare the root: with a limit of 8, an offset of (5, 6) gives 61 against 64
    // and starts the dialogue, while (6, 6) gives 72 and does not.
    if (glm::dot(d, d) >= bossDef.DialogueStartDistance * bossDef.DialogueStartDistance) return;
    bossState->dialoguePlayed = true;
    if (!bossDef.dialogue.empty()) services::service<Dialogues>().PlayDialogue(bossDef.dialogue);
}

void Boss1::KillBoss() {
    if (bossState->killed) return;
    bossState->killed = true;
    platform::Behaviour* host = Common::alwaysActiveMono.get();
    platform::Random& random = platform::engine().random();
    // With 60 frames, parts go at frames 1 to 59 and the hull at 60. The floor of 2 keeps the
    // random range from being empty.
    const int last = std::max(2, bossDef.destroyFrames);
    for (const auto& ref : bossState->parts) {
        const platform::Ref<Boss1Part> part = ref;
        Common::doSmthLater(
            [part] {
                if (Boss1Part* p = part.get()) p->FinalKill();
            },
            random.Range(1, last), host);
    }
    node()->sendMessageUpwards("MinusOne");
    // The hull goes once its parts are gone; the behaviour goes now.
    const platform::Ref<platform::Node> hull = node();
    Common::doSmthLater(
        [hull] {
            if (platform::Node* n = hull.get()) platform::engine().destroy(n);
        },
        last, host);
    // The delayed calls run on another host and capture references instead of this object, so they
    // still work after it is gone.
    platform::engine().destroy(this);
}
