// The thrown fish and toys and the wave: landing, floating, fetching back, and the wave
// that washes toys away, driven through a real headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/dolphin/DolphinScript.h"
#include "game/water/FeedFishScript.h"
#include "game/water/ToyScript.h"
#include "game/water/WaveScript.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

// The water height a thrown object lands at, as its template file gives it; NaN, which fails
// every check of a height, when the template has none.
float TemplateWaterHeight(const char* template_name) {
  std::ifstream file(std::string(LAGOON_ASSETS_DIR) + "/templates/" + template_name + ".json");
  const nlohmann::json object = nlohmann::json::parse(file, nullptr, false);
  if (object.is_object() && object.contains("components")) {
    for (const auto& [type, fields] : object["components"].items()) {
      if (fields.contains("WaterSurfaceY")) return fields["WaterSurfaceY"].get<float>();
    }
  }
  return std::numeric_limits<float>::quiet_NaN();
}

const float kSurface = TemplateWaterHeight("Fish");
const float kToySurface = TemplateWaterHeight("Ball");
constexpr int kFramesPerSecond = 60;

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

// An angle in degrees brought into (-180, 180].
float Signed(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

class WaterTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LaunchAndStart();
  }

  // A thrown object high above the water, handed the manager, started.
  template <class Script>
  Script& Throw(const char* template_name, Vec3 at = Vec3(1.0f, 5.0f, -8.0f)) {
    GameObject* object = GetScene().Instantiate(template_name);
    EXPECT_NE(object, nullptr) << template_name;
    object->SetPosition(at);
    Script* script = object->GetComponent<Script>();
    script->setManagerScript(Manager());
    Game().Step();  // its Start
    return *script;
  }
  FeedFishScript& ThrowFish(Vec3 at = Vec3(1.0f, 5.0f, -8.0f)) { return Throw<FeedFishScript>("Fish", at); }
  ToyScript& ThrowToy(const char* name = "Ball", Vec3 at = Vec3(1.0f, 5.0f, -8.0f)) {
    return Throw<ToyScript>(name, at);
  }

  // A registered operation, called the way scene controls and scripts call it.
  std::string Call(const char* type, const char* operation, std::vector<std::string> args = {}) {
    return Game().Call(type, operation, args);
  }
  GameObject& Named(const char* name) {
    GameObject* object = GetScene().FindByName(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  // A bare object to touch a trigger with.
  GameObject& Thing(const std::string& name, const std::string& tag = "Untagged") {
    GameObject& object = GetScene().CreateObject(name);
    object.SetTag(tag);
    return object;
  }

  // A thing that has just landed: at the water height, and there it stays, neither flying on
  // with its throw nor gliding down, until well past the end of the throw's flight.
  void ExpectStaysAtTheWaterHeight(const Handle<GameObject>& object) {
    const Vec3 landed = object->Position();
    EXPECT_NEAR(landed.y, kSurface, 1e-4f);
    for (int frame = 0; frame < Frames(0.9); ++frame) {
      Game().Step();
      ASSERT_TRUE(object);
      EXPECT_NEAR(object->Position().y, kSurface, 1e-4f) << "frame " << frame;
      EXPECT_NEAR(glm::distance(Vec2(object->Position().x, object->Position().z), Vec2(landed.x, landed.z)), 0.0f,
                  1e-4f)
          << "frame " << frame;
    }
  }

  bool Logged(const std::string& line) {
    const auto& lines = GetScene().GetLog().Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::vector<NullAudioBackend::Played> Played(const std::string& clip) {
    std::vector<NullAudioBackend::Played> out;
    for (const auto& played : Game().Audio().History()) {
      if (played.clip == clip) out.push_back(played);
    }
    return out;
  }
};

// [Fish] -------------------------------------------------------------------------------

TEST_F(WaterTest, ALandedFishLiesOnItsSideBobsSinksAndGoesAfter51Seconds) {
  FeedFishScript& fish = ThrowFish();
  const Handle<GameObject> object(&fish.Owner());
  EXPECT_EQ(fish.fishstate, 0);
  fish.WaterHit();
  EXPECT_EQ(fish.fishstate, 1);
  EXPECT_EQ(object->Position(), Vec3(1.0f, kSurface, -8.0f));  // x and z kept
  ASSERT_EQ(Played("sounds/se_fish_water.wav").size(), 1u);

  Game().Frames(Frames(1.0));  // rolled and settled
  const Vec3 euler = object->Euler();
  EXPECT_NEAR(std::abs(Signed(euler.z)), 90.0f, 0.01f);
  EXPECT_NEAR(euler.x, 0.0f, 0.01f);
  EXPECT_GE(Signed(euler.y), -45.01f);
  EXPECT_LE(Signed(euler.y), 44.01f);
  EXPECT_NEAR(object->Position().y, kSurface, 1e-4f);

  Game().Frames(Frames(4.0));  // the first dip
  EXPECT_NEAR(object->Position().y, kSurface - 0.1f, 1e-4f);
  Game().Frames(Frames(36.0));  // ten bobs end back at the surface
  EXPECT_NEAR(object->Position().y, kSurface, 1e-4f);
  Game().Frames(Frames(9.9));
  EXPECT_LT(object->Position().y, kSurface - 2.4f);  // sunk
  ASSERT_TRUE(object);
  Game().Frames(Frames(0.2));
  EXPECT_FALSE(object);
}

// Whole while it floats and bobs; from the start of the sink it fades, and is out of sight
// well before it goes.
TEST_F(WaterTest, ALandedFishFadesOutAsItSinks) {
  FeedFishScript& fish = ThrowFish();
  const Handle<MeshRenderer> look(fish.Owner().GetComponent<MeshRenderer>());
  ASSERT_TRUE(look);
  fish.WaterHit();
  const double sink_starts = FeedFishScript::kSettleSeconds + FeedFishScript::kBobSeconds * FeedFishScript::kBobLoops;
  Game().Frames(Frames(sink_starts - 0.1));
  EXPECT_EQ(look->alpha, 1.0f);
  Game().Frames(Frames(0.1 + FeedFishScript::kFadeSeconds / 2.0));
  EXPECT_GT(look->alpha, 0.2f);
  EXPECT_LT(look->alpha, 0.8f);
  Game().Frames(Frames(FeedFishScript::kFadeSeconds / 2.0 + 0.05));
  ASSERT_TRUE(look) << "gone with its fade, not with its sink";
  EXPECT_EQ(look->alpha, 0.0f);
}

TEST_F(WaterTest, LandedFishTurnToBothSidesWithHeadingsWithinTheRange) {
  std::vector<Handle<GameObject>> fish;
  for (int i = 0; i < 16; ++i) {
    FeedFishScript& one = ThrowFish(Vec3(static_cast<float>(i) - 8.0f, 5.0f, -8.0f));
    one.WaterHit();
    fish.emplace_back(&one.Owner());
  }
  Game().Frames(Frames(1.0));
  int left = 0;
  int right = 0;
  for (const Handle<GameObject>& one : fish) {
    const Vec3 euler = one->Euler();
    (Signed(euler.z) > 0.0f ? left : right) += 1;
    EXPECT_GE(Signed(euler.y), -45.01f);
    EXPECT_LE(Signed(euler.y), 44.01f);
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

TEST_F(WaterTest, MutedLandingsAreSilent) {
  session_.reset();
  WriteStore([](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetInt("SoundMuteFlag", 1);
  });
  LaunchAndStart();
  ASSERT_EQ(Manager().GetSoundMuteFlag(), 1);
  ThrowFish().WaterHit();
  ThrowToy().WaterHit();
  EXPECT_TRUE(Played("sounds/se_fish_water.wav").empty());
  EXPECT_TRUE(Played("sounds/se_toy_water.wav").empty());
}

struct TouchCase {
  const char* other;  // name of what the fish touches
  bool lands;
};

class FishTouch : public WaterTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(FishTouch, FreezesItsHeightLogsTheNameAndLandsOnlyOnWaterOrDolphin) {
  FeedFishScript& fish = ThrowFish(Vec3(0.0f, 4.0f, -11.55f));  // above the dolphin, clear of the water
  Rigidbody& body = *fish.Owner().GetComponent<Rigidbody>();
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject* other = GetScene().FindByName(GetParam().other);
  if (other == nullptr) other = &Thing(GetParam().other);

  fish.OnTriggerEnter(*other);
  EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezePositionY);  // replaces the rotation freeze
  EXPECT_EQ(GetScene().GetLog().Lines().back(), GetParam().other);
  EXPECT_EQ(fish.fishstate, GetParam().lands ? 1 : 0);
  EXPECT_EQ(fish.Owner().Position().y, GetParam().lands ? kSurface : 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Objects, FishTouch,
                         ::testing::Values(TouchCase{"WaterSurface", true}, TouchCase{"Dolphin", true},
                                           TouchCase{"Rock", false}, TouchCase{"Wave", false},
                                           TouchCase{"Ball", false}),
                         [](const auto& test) { return std::string(test.param.other); });

// A fish whose arc meets the dolphin's body before the water lands at the water height at
// once and stays there, neither flying on nor gliding down; it only slides out, on the water,
// to the place beside the body where it floats in sight.
TEST_F(WaterTest, AFishThatTouchesTheDolphinFirstLandsAtTheWaterHeightAndSlidesClear) {
  Game().Wait(2.5);  // past the dolphin's entrance, when the command buttons come on
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  // Aimed just in front of the dolphin, clear of its mouth: the arc comes down on its back.
  Game().Press(Game().ScreenPointOf(Vec3(0.4f, kSurface, -10.2f)));
  Game().Step();
  Game().Release();
  Game().Step();
  FeedFishScript* fish = GetScene().FindComponent<FeedFishScript>();
  ASSERT_NE(fish, nullptr);
  const Handle<GameObject> object(&fish->Owner());
  for (int frame = 0; frame < Frames(1.2) && fish->fishstate == 0; ++frame) Game().Step();
  ASSERT_EQ(fish->fishstate, 1);
  ASSERT_TRUE(Logged("Dolphin"));
  ASSERT_FALSE(Logged("WaterSurface"));  // the dolphin came first

  const Vec3 landed = object->Position();
  const Vec3 beside = FloatingPlaceBeside(GetScene().FindComponent<DolphinScript>()->Owner(), landed);
  EXPECT_GT(glm::distance(beside, landed), 0.05f) << "it came down on the body";
  EXPECT_NEAR(landed.y, kSurface, 1e-4f);
  float out = 0.0f;
  for (int frame = 0; frame < Frames(0.9); ++frame) {
    Game().Step();
    ASSERT_TRUE(object);
    EXPECT_NEAR(object->Position().y, kSurface, 1e-4f) << "frame " << frame;
    const float now_out = glm::distance(object->Position(), landed);
    EXPECT_GE(now_out, out - 1e-5f) << "frame " << frame;  // only ever away from the body
    out = now_out;
  }
  EXPECT_NEAR(glm::distance(object->Position(), beside), 0.0f, 1e-3f);
}

TEST_F(WaterTest, AFishNobodyThrewLandsSilently) {
  GameObject& object = *GetScene().Instantiate("Fish");
  object.SetPosition(Vec3(0.0f, 5.0f, -8.0f));
  Game().Step();
  FeedFishScript& fish = *object.GetComponent<FeedFishScript>();
  fish.WaterHit();
  EXPECT_EQ(fish.fishstate, 1);
  EXPECT_TRUE(Played("sounds/se_fish_water.wav").empty());
}

TEST_F(WaterTest, EatFishEndStopsTheJumpAndRemovesTheFish) {
  FeedFishScript& fish = ThrowFish();
  const Handle<GameObject> object(&fish.Owner());
  Tween jump = GetScene().System<TweenSystem>().Jump(fish.Owner(), Vec3(0.0f, 2.5f, -11.55f), 2.0f, 1, 1.2f);
  Game().Frames(10);
  fish.EatFishEnd(jump);
  EXPECT_FALSE(jump.IsActive());
  Game().Step();
  EXPECT_FALSE(object);
}

// [Fish and toys alike] ----------------------------------------------------------------

struct ThrownCase {
  const char* name;
  bool is_fish;
};

class Thrown : public WaterTest, public ::testing::WithParamInterface<ThrownCase> {
 protected:
  // WaterHit, and the state it leaves, whichever kind this is.
  struct Object {
    std::function<void()> water_hit;
    std::function<int32_t()> state;
    GameObject* owner;
  };
  Object Make() {
    if (GetParam().is_fish) {
      FeedFishScript* fish = &ThrowFish();
      return {[fish] { fish->WaterHit(); }, [fish] { return fish->fishstate; }, &fish->Owner()};
    }
    ToyScript* toy = &ThrowToy(GetParam().name);
    return {[toy] { toy->WaterHit(); }, [toy] { return toy->toystate; }, &toy->Owner()};
  }
};

TEST_P(Thrown, ASecondWaterHitChangesNothing) {
  Object thrown = Make();
  thrown.water_hit();
  Game().Frames(Frames(2.0));
  const size_t tweens = GetScene().System<TweenSystem>().ActiveCount();
  const size_t sounds = Game().Audio().History().size();
  thrown.owner->SetPosition(Vec3(3.0f, 4.0f, -6.0f));

  thrown.water_hit();
  EXPECT_EQ(thrown.state(), 1);
  EXPECT_EQ(thrown.owner->Position(), Vec3(3.0f, 4.0f, -6.0f));  // not snapped again
  EXPECT_EQ(GetScene().System<TweenSystem>().ActiveCount(), tweens);
  EXPECT_EQ(Game().Audio().History().size(), sounds);
}

TEST_P(Thrown, ComingDownOnTheWaterLandsItThroughItsTrigger) {
  Object thrown = Make();
  // Throws end a little above the surface, where the marker sits.
  GetScene().System<TweenSystem>().MoveY(*thrown.owner, kSurface + 0.25f, 0.5f);
  Game().Frames(Frames(0.25));
  EXPECT_EQ(thrown.state(), 0);
  Game().Frames(Frames(0.5));
  EXPECT_EQ(thrown.state(), 1);
  EXPECT_EQ(thrown.owner->GetComponent<Rigidbody>()->Constraints(), RigidbodyConstraints::FreezePositionY);
  EXPECT_EQ(Logged("WaterSurface"), GetParam().is_fish);  // only a fish writes what it touched
}

INSTANTIATE_TEST_SUITE_P(Kinds, Thrown,
                         ::testing::Values(ThrownCase{"Fish", true}, ThrownCase{"Ball", false},
                                           ThrownCase{"Swim_ring", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// [Toys] -------------------------------------------------------------------------------

struct ToyTouchCase {
  const char* name;
  const char* tag;
  int32_t toystate;
  bool washed_away;
};

class ToyTouch : public WaterTest, public ::testing::WithParamInterface<ToyTouchCase> {};

TEST_P(ToyTouch, LandsOnWaterOrDolphinAndGoesWithTheWave) {
  ToyScript& toy = ThrowToy("Ball", Vec3(0.0f, 4.0f, -11.55f));
  const Handle<GameObject> object(&toy.Owner());
  toy.OnTriggerEnter(Thing(GetParam().name, GetParam().tag));
  EXPECT_EQ(toy.toystate, GetParam().toystate);
  Game().Step();
  EXPECT_EQ(!object, GetParam().washed_away);
}

INSTANTIATE_TEST_SUITE_P(Objects, ToyTouch,
                         ::testing::Values(ToyTouchCase{"WaterSurface", "Untagged", 1, false},
                                           ToyTouchCase{"Dolphin", "Untagged", 1, false},
                                           ToyTouchCase{"Rock", "Untagged", 0, false},
                                           ToyTouchCase{"Swell", "Wave", 0, true},
                                           // the landing check still runs after the wave's
                                           ToyTouchCase{"WaterSurface", "Wave", 1, true}),
                         [](const auto& test) { return std::string(test.param.name) + "_" + test.param.tag; });

// As with the fish: a toy whose arc meets the dolphin's body before the water lands where it
// touched, at the water height at once, neither flying on nor gliding down.
TEST_F(WaterTest, AToyThatTouchesTheDolphinFirstLandsThereAtTheWaterHeight) {
  WriteTutorialProgress(ManagerScript::kTutorialCount);  // free play: the toy button too
  LaunchAndStart();
  Game().Wait(2.5);  // the command buttons wake once the entrance is over
  ASSERT_EQ(Game().Click("ButtonToy"), "");  // a ball; the ring stays hidden
  Game().Press(Game().ScreenPointOf(Vec3(0.4f, kSurface, -10.2f)));
  Game().Step();
  Game().Release();
  Game().Step();
  ToyScript* toy = GetScene().FindComponent<ToyScript>();
  ASSERT_NE(toy, nullptr);
  const Handle<GameObject> object(&toy->Owner());
  int frame = 0;
  for (; frame < Frames(1.2) && toy->toystate == 0; ++frame) Game().Step();
  ASSERT_EQ(toy->toystate, 1);
  ASSERT_LT(frame, Frames(1.2) - 1);  // before the throw's end: the dolphin came first

  ExpectStaysAtTheWaterHeight(object);
}

TEST_F(WaterTest, ALandedToyFloatsFor81SecondsThenRests) {
  ToyScript& toy = ThrowToy();
  const Handle<GameObject> object(&toy.Owner());
  toy.WaterHit();
  EXPECT_EQ(toy.toystate, 1);
  EXPECT_EQ(object->Position(), Vec3(1.0f, kToySurface, -8.0f));
  EXPECT_EQ(toy.Owner().GetComponent<Rigidbody>()->Constraints(), RigidbodyConstraints::FreezePositionY);
  EXPECT_EQ(Played("sounds/se_toy_water.wav").size(), 1u);

  Game().Frames(Frames(5.0));
  EXPECT_NEAR(object->Position().y, kToySurface - 0.1f, 1e-4f);
  Game().Frames(Frames(75.9));
  EXPECT_TRUE(toy.sequence.IsActive());
  Game().Frames(Frames(0.2));
  EXPECT_FALSE(toy.sequence.IsActive());
  EXPECT_NEAR(object->Position().y, kToySurface, 1e-4f);  // twenty bobs end at the surface
  Game().Frames(Frames(120.0));
  ASSERT_TRUE(object);  // no time limit
  EXPECT_EQ(toy.toystate, 1);
}

TEST_F(WaterTest, ACaughtToyStopsFloating) {
  ToyScript& toy = ThrowToy();
  toy.WaterHit();
  Game().Frames(Frames(2.0));
  const Tween floating = toy.sequence;
  ASSERT_TRUE(floating.IsActive());
  ASSERT_EQ(Call("ToyScript", "CatchToy"), "");
  EXPECT_EQ(toy.toystate, 3);
  EXPECT_FALSE(floating.IsActive());
  const float y = toy.Owner().Position().y;
  Game().Frames(Frames(1.0));
  EXPECT_EQ(toy.Owner().Position().y, y);
}

TEST_F(WaterTest, ADestroyedToyTakesItsFloatingWithIt) {
  ToyScript& toy = ThrowToy();
  toy.WaterHit();
  const Tween floating = toy.sequence;
  GetScene().Destroy(toy.Owner());
  Game().Step();
  EXPECT_FALSE(floating.IsActive());
}

TEST_F(WaterTest, AReturnedToyJumpsBackBelowTheCameraAndGoes) {
  ToyScript& toy = ThrowToy("Swim_ring", Vec3(0.5f, kSurface, -11.0f));
  toy.CatchToy();
  const Handle<GameObject> object(&toy.Owner());
  const Vec3 camera = Named("Main Camera").Position();
  const Vec3 end(camera.x, camera.y - 1.4f, camera.z);

  toy.ReturnToy();
  Game().Frames(Frames(0.4));
  const Vec3 halfway = object->Position();
  EXPECT_GT(halfway.y, 0.5f * (kSurface + end.y) + 1.0f);  // arcs above the straight line
  Game().Frames(Frames(0.8) - Frames(0.4) - 1);
  ASSERT_TRUE(object);
  EXPECT_NEAR(object->Position().x, end.x, 0.01f);
  EXPECT_NEAR(object->Position().z, end.z, 0.05f);
  EXPECT_NEAR(object->Position().y, end.y, 0.2f);
  Game().Step();
  EXPECT_FALSE(object);
}

// [Wave] -------------------------------------------------------------------------------

struct WaveSoundCase {
  const char* sound_flag;
  size_t sounds;
};

class WaveSound : public WaterTest, public ::testing::WithParamInterface<WaveSoundCase> {};

TEST_P(WaveSound, SweepsFromLeftToRightAndHides) {
  GameObject& wave = Named("Wave");
  EXPECT_FALSE(wave.ActiveSelf());
  ASSERT_EQ(Call("WaveScript", "MoveWave", {GetParam().sound_flag}), "");
  EXPECT_TRUE(wave.ActiveSelf());
  EXPECT_EQ(wave.Position(), WaveScript::kStart);
  const auto played = Played("sounds/se_wave.wav");
  ASSERT_EQ(played.size(), GetParam().sounds);
  if (!played.empty()) {
    EXPECT_TRUE(played[0].one_shot);
    EXPECT_EQ(played[0].source, "Wave");
  }

  Game().Frames(Frames(2.5));
  EXPECT_GT(wave.Position().x, -35.0f);
  EXPECT_LT(wave.Position().x, 35.0f);
  Game().Frames(Frames(2.5));
  EXPECT_EQ(wave.Position().x, 35.0f);
  EXPECT_FALSE(wave.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Flags, WaveSound, ::testing::Values(WaveSoundCase{"0", 1}, WaveSoundCase{"1", 0}),
                         [](const auto& test) { return std::string("sound_flag_") + test.param.sound_flag; });

TEST_F(WaterTest, ANewWaveStartsOverFromTheLeft) {
  GameObject& wave = Named("Wave");
  WaveScript& script = *wave.GetComponent<WaveScript>();
  script.MoveWave(1);
  Game().Frames(Frames(3.0));
  script.MoveWave(1);
  EXPECT_EQ(wave.Position(), WaveScript::kStart);
  Game().Frames(Frames(3.0));  // the first wave's end passes: it no longer hides this one
  EXPECT_TRUE(wave.ActiveSelf());
  EXPECT_LT(wave.Position().x, 35.0f);
  Game().Frames(Frames(2.0));
  EXPECT_FALSE(wave.ActiveSelf());
}

TEST_F(WaterTest, TheWaveWashesAwayToysButNotFish) {
  std::vector<Handle<GameObject>> toys;
  for (const char* name : {"Ball", "Swim_ring"}) {
    ToyScript& toy = ThrowToy(name, Vec3(name[0] == 'B' ? -2.0f : 2.0f, kSurface, -8.0f));
    toy.WaterHit();
    toys.emplace_back(&toy.Owner());
  }
  ToyScript& flying = ThrowToy("Ball", Vec3(0.0f, 3.0f, -6.0f));  // in flight: washed away all the same
  toys.emplace_back(&flying.Owner());
  FeedFishScript& fish = ThrowFish(Vec3(0.0f, kSurface, -10.0f));
  fish.WaterHit();
  const Handle<GameObject> fish_object(&fish.Owner());

  Game().Frames(Frames(1.0));
  for (const auto& toy : toys) ASSERT_TRUE(toy);
  Named("Wave").GetComponent<WaveScript>()->MoveWave(1);
  Game().Frames(Frames(5.0));
  for (const auto& toy : toys) EXPECT_FALSE(toy);
  EXPECT_TRUE(Logged("Wave"));  // it did reach the fish
  EXPECT_TRUE(fish_object);
  EXPECT_EQ(fish.fishstate, 1);
}

}  // namespace
}  // namespace lagoon::testing
