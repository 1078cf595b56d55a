#pragma once
// A running engine with a fixed frame length, for scene tests.

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace platform::testing {

class EngineTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine{1234};

    Scene& scene(const SceneBuilder& builder = {}) { return engine.startScene("Test", builder); }
    void frames(int count, float length = kFrame) {
        for (int i = 0; i < count; ++i) engine.frame(length);
    }
};

}  // namespace platform::testing
