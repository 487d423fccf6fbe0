// The fixture the tween tests share: a scene, its tweens stepped by hand, and checks for
// positions and orientations.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

class TweenTest : public ::testing::Test {
 protected:
  TweenSystem& tweens() { return scene_.System<TweenSystem>(); }
  GameObject& Make(const char* name, Vec3 position = Vec3(0.0f), GameObject* parent = nullptr) {
    GameObject& o = scene_.CreateObject(name, parent);
    o.SetLocalPosition(position);
    return o;
  }
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) tweens().Update(dt);
  }

  Log log_;
  Scene scene_{log_, LocalDateTime{0.0}};
};

inline void ExpectVecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same orientation (q and -q are the same rotation).
inline void ExpectSameRotation(Quat a, Quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

}  // namespace lagoon
