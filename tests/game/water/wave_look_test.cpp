// The wave as the player sees it: a swell on the screen from the first frame after the tap,
// its drawn crest over a toy at the moment the rules wash it away (a ball left beside the
// ring floats, unfetched, until then), and the dolphin riding the crest with its transform
// left as the rules keep it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/dolphin/DolphinWaveRide.h"
#include "game/water/WaveLook.h"
#include "game/water/WaveScript.h"
#include "tests/game/water/ring_fixture.h"

namespace lagoon::testing {
namespace {

class WaveLookTest : public RingTest {
 protected:
  WaveScript& Wave() { return *GetScene().FindComponent<WaveScript>(); }
  WaveLook& Look() { return *Wave().Owner().GetComponent<WaveLook>(); }
  void SetUp() override {
    RingTest::SetUp();
    ASSERT_NE(Wave().Owner().GetComponent<WaveLook>(), nullptr) << "the wave has its look";
    ASSERT_NE(Dolphin().Owner().GetComponent<DolphinWaveRide>(), nullptr) << "the dolphin can ride it";
  }
};

TEST_F(WaveLookTest, TheSwellIsOnTheScreenFromTheFirstFrameAfterTheTap) {
  Wave().MoveWave(1);
  Game().Step();
  const Camera& camera = *Camera::Main(GetScene());
  ASSERT_LT(Wave().Owner().Position().x, -30.0f) << "the rules' object is far off the left";
  const WaveLook& look = Look();
  const MeshRenderer& mesh = *Wave().Owner().GetComponent<MeshRenderer>();
  EXPECT_GT(look.height, 0.0f);
  EXPECT_GT(look.SurfaceAt(look.crest_x), 0.05f) << "it stands clear of the water";
  EXPECT_FLOAT_EQ(mesh.draw_offset.x + Wave().Owner().Position().x, look.crest_x) << "the mesh is drawn at the crest";
  // The top of the crest far out on its line, as drawn.
  const Vec3 top(look.crest_x, kWaterY + look.SurfaceAt(look.crest_x), WaveScript::kStart.z + 10.0f);
  const Vec3 screen = camera.WorldToScreenPoint(top);
  EXPECT_GT(screen.z, 0.0f);
  EXPECT_GT(screen.x, 0.0f);
  EXPECT_LT(screen.x, camera.PixelSize().x);
  EXPECT_GT(screen.y, 0.0f);
  EXPECT_LT(screen.y, camera.PixelSize().y);
}

TEST_F(WaveLookTest, ABallBesideTheRingFloatsUnfetchedUntilTheDrawnCrestWashesItAway) {
  PointManagerScript& ring = Ring();
  ring.SetPoint();
  ring.HideAvoidArea();  // armed, as by a throw
  const Vec3 centre = ring.Point->Position();
  ToyScript& ball = FloatingToy(centre.x + (centre.x > 0.0f ? -2.2f : 2.2f), centre.z);
  const Handle<GameObject> alive(&ball.Owner());
  Game().Wait(8.0);  // well past the six seconds of the report, and a throw's recovery
  ASSERT_NE(alive.Get(), nullptr);
  EXPECT_EQ(ball.toystate, 1) << "beside the ring it is not fetched";
  EXPECT_FALSE(ring.GetToyFlag());
  EXPECT_EQ(Dolphin().GetDolphinState(), DolphinScript::ACTION_TYPE::IDLE);

  const Vec3 where = ball.Owner().Position();
  Wave().MoveWave(1);
  float crest_when_taken = 0.0f, object_when_taken = 0.0f;
  int frames = 0;
  while (alive.Get() != nullptr && frames < 300) {
    crest_when_taken = Look().crest_x;
    object_when_taken = Wave().Owner().Position().x;
    Game().Step();
    ++frames;
  }
  ASSERT_EQ(alive.Get(), nullptr) << "the wave takes it";
  EXPECT_FLOAT_EQ(crest_when_taken, object_when_taken) << "the drawn crest has caught up with the rules' wave";
  EXPECT_LT(std::abs(crest_when_taken - where.x), 1.6f) << "and it is over the ball";
  // Its end shows: spray where it went under.
  GameObject* wash = nullptr;
  for (GameObject* child : Wave().Owner().Children()) {
    if (child->Name() == "Wash") wash = child;
  }
  ASSERT_NE(wash, nullptr);
  EXPECT_TRUE(wash->GetComponent<ParticleSystem>()->IsPlaying());
  EXPECT_NEAR(wash->Position().z, where.z, 1e-3f);
}

TEST_F(WaveLookTest, TheDolphinRidesTheCrestOnTopOfItsTransform) {
  GameObject& dolphin = Dolphin().Owner();
  const auto& ride = *dolphin.GetComponent<DolphinWaveRide>();
  const auto& mesh = *dolphin.GetComponent<MeshRenderer>();
  const Vec3 position = dolphin.Position(), euler = dolphin.Euler();
  Wave().MoveWave(1);
  float highest = 0.0f, most_roll = 0.0f;
  for (int frame = 0; frame < 150; ++frame) {
    Game().Step();
    highest = std::max(highest, ride.ride.rise);
    most_roll = std::max(most_roll, std::abs(ride.ride.roll));
    EXPECT_GE(mesh.deform.bob, ride.ride.rise - 0.1f) << "the rise is drawn, the idle bob is at most 0.05";
    ASSERT_EQ(dolphin.Position(), position) << "frame " << frame;
    ASSERT_EQ(dolphin.Euler(), euler) << "frame " << frame;
  }
  EXPECT_GT(highest, 0.2f);
  EXPECT_GT(most_roll, 5.0f);
  Game().Wait(4.0);
  EXPECT_LT(std::abs(ride.ride.rise), 0.02f) << "settled once the wave has gone";
  EXPECT_LT(std::abs(ride.ride.roll), 0.5f);
}

}  // namespace
}  // namespace lagoon::testing
