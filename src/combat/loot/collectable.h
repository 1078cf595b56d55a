#pragma once
// Pickups released from a dead entity: they live for a while and shrink at the end of it,
// are pulled towards the shuttle's collector once it comes near, and take effect when they
// reach touching range. Cogs add money, repair kits heal the shuttle, the boss's engine
// completes the level.

#include <glm/vec3.hpp>
#include <memory>

#include "combat/money_drop.h"
#include "platform/audio/audio_source.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/fresh.h"

/// What a pickup is: authored on its template.
struct CollectableDef {
    float followSpeed = 1;
    bool scaleDownOnApproach = false;
    bool collectableInGhostMode = true;
    bool mute = false;
    std::shared_ptr<const platform::AudioClip> onCollectSound;
    /// Seconds a released pickup lives; 0 or less means forever.
    float lifeTime = 20;
    /// Largest move per physics step.
    float maxMove = 0.2f;
};

struct CollectableState {
    platform::Ref<platform::AudioSource> audioSource;
    /// Game clock of the latest activation.
    float generationTime = -1;
    glm::vec3 diff{0, 0, 0};
    bool collected = false;
    bool started = false;
};

class Collectable : public platform::Cloneable<Collectable> {
  public:
    std::string_view typeName() const override { return "Collectable"; }

    CollectableDef def;
    platform::Fresh<CollectableState> state;

    // --- added by Collectable, in order ------------------------------------------------
    /// The creation step: at the release.
    void start() override;
    /// Each later activation restarts the life time.
    void onEnable() override;
    virtual void PlayCollectSound();
    /// Base: the sound, then the pickup is destroyed.
    virtual void OnCollect();
    virtual void MoveToMyShip();
    virtual void ScaleOnApproach();
    void fixedUpdate() override;
};

/// Money: adds its value when collected.
class Cog : public platform::Cloneable<Cog, Collectable>, public MoneyDrop {
  public:
    std::string_view typeName() const override { return "Cog"; }
    int value = 1;
    void OnCollect() override;
    void AddMoney(int amount) override { value += amount; }
    int MoneyValue() const override { return value; }
};

/// Heals the shuttle by a share of its maximum; only pulled while it is hurt.
class RepairComplect : public platform::Cloneable<RepairComplect, Collectable> {
  public:
    std::string_view typeName() const override { return "RepairComplect"; }
    float healPercent = 20;
    void OnCollect() override;
    void MoveToMyShip() override;
};

/// The boss's engine: collecting it completes the level.
class Boss1EngineLoot : public platform::Cloneable<Boss1EngineLoot, Collectable> {
  public:
    std::string_view typeName() const override { return "Boss1EngineLoot"; }
    void OnCollect() override;
};
