// A headless game for toy play: past the dolphin's entrance, the tutorial at its toy step,
// with the target ring at hand and toys floating on the water to put through it.
#pragma once

#include "game/water/PointManagerScript.h"
#include "game/water/ToyScript.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {

inline constexpr float kWaterY = 2.3f;  // the templates' WaterSurfaceY

class RingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteTutorialProgress(2);
    LaunchAndStart();
    Game().Wait(2.5);  // past the dolphin's entrance
  }

  PointManagerScript& Ring() { return *GetScene().FindComponent<PointManagerScript>(); }

  // A toy floating on the water at (x, z), as if it had landed there: it starts clear of the
  // water, so that only this landing counts.
  ToyScript& FloatingToy(float x, float z, const char* name = "Ball") {
    GameObject& toy = *GetScene().Instantiate(name);
    toy.SetPosition(Vec3(x, kWaterY + 2.0f, z));
    ToyScript& script = *toy.GetComponent<ToyScript>();
    script.setManagerScript(Manager());
    Game().Step();  // its Start
    script.WaterHit();
    return script;
  }
};

}  // namespace lagoon::testing
