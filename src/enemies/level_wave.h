#pragma once
// The counter on a wave's parent object: every ship of the wave that dies sends "MinusOne" up
// its hierarchy, so the count reaches 0 when the wave is wiped out.

#include "platform/behaviour.h"

class LevelWave : public platform::Behaviour {
  public:
    std::string_view typeName() const override { return "LevelWave"; }

    int EnemyCount = 0;
    void MinusOne() { --EnemyCount; }

    void awake() override {
        onMessage("MinusOne", [this] { MinusOne(); });
    }
};
