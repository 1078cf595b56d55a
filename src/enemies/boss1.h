#pragma once
// The boss: a large enemy ship made of parts that are destroyed one by one. Its turrets are
// ordinary turrets that fire by themselves; each lost engine takes a share of its speed and
// turning; when its core part goes, every part is wrecked within a few frames. It starts a
// dialogue the first time the camera comes near.

#include <string>
#include <vector>

#include "enemies/simple_mob.h"

class Boss1Part;
class Gun;

/// What the boss adds to a ship's definition.
struct Boss1Def {
    /// The dialogue played when the camera first comes near; none when empty.
    std::string dialogue;
    float DialogueStartDistance = 8;
    /// How slowly the speed follows its target.
    float speedDamping = 5;
    /// Upper bound (excluded) of the frames each part waits for its final destruction.
    int destroyFrames = 60;
    /// Scale the turrets' damage by the level at creation.
    bool applyLevelToGunDamage = true;
};

/// What a flying boss has collected and done; a template copy starts it anew.
struct Boss1State {
    bool _shouldShoot = true;
    std::vector<platform::Ref<Gun>> guns;
    std::vector<platform::Ref<Boss1Part>> parts;
    bool dialoguePlayed = false;
    float _targetSpeed = 0;
    bool killed = false;
};

class Boss1 : public platform::Cloneable<Boss1, SimpleMob> {
  public:
    std::string_view typeName() const override { return "Boss1"; }

    Boss1Def bossDef;
    platform::Fresh<Boss1State> bossState;

    /// The current speed.
    float Speed() const override { return def._speed; }
    /// Sets the speed the boss eases towards; 0.1 or less also stops it changing its circling
    /// direction.
    void SetSpeed(float value) override;
    bool ShouldShoot() const { return bossState->_shouldShoot; }
    /// Stores the flag and hands it to every turret.
    void SetShouldShoot(bool value);

    /// Wrecks every part over the next frames and tells the wave the boss is gone.
    void KillBoss();

    void awake() override;
    /// The creation step: no projectile pools and no death callback of its own.
    void start() override;
    void Rotate(glm::vec3 targetPos) override;
    void fixedUpdate() override;

  private:
    void playDialogueWhenNear();
};
