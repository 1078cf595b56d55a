#pragma once
// One separately destructible part of the boss. A destroyed part stays as a wreck: an engine
// takes its share of the boss's speed and turning with it, a mounted turret falls silent, the
// core wrecks the whole boss. The part goes for good when the boss falls apart.

#include <memory>

#include "combat/entity.h"
#include "platform/fresh.h"
#include "platform/render/sprite.h"

class Gun;
class SimpleMob;

/// What a boss part adds to an entity: authored on its template.
struct Boss1PartDef {
    /// The part's look once destroyed; none keeps its look.
    std::shared_ptr<const platform::Sprite> destroyedSprite;
    platform::Ref<Gun> thisGun;
    platform::Ref<platform::SpriteRenderer> gunSpr;
    std::shared_ptr<const platform::Sprite> destroyedGun;
    /// Destroying this part destroys the boss.
    bool isCore = false;
    /// The engine flame of an engine part; none on other parts.
    platform::Ref<platform::Node> Engine;
    platform::Ref<SimpleMob> boss;
    /// Engine parts that share the boss's speed.
    int engineCount = 2;
};

struct Boss1PartState {
    float startBossRotationSpeed = 0;
    float startBossSpeed = 0;
};

class Boss1Part : public platform::Cloneable<Boss1Part, Entity> {
  public:
    std::string_view typeName() const override { return "Boss1Part"; }

    Boss1PartDef partDef;
    platform::Fresh<Boss1PartState> partState;

    void start() override;
    /// Leaves the part as a wreck; runs once.
    void Kill(bool dummy) override;
    /// Blows the part up for good and removes it.
    void FinalKill();

    void remapReferences(const platform::CloneMap& map) override;
};
