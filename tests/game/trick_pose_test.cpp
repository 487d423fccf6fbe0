// The six tricks as a player sees them: each whistle command is played frame by frame in a
// headless game and the drawn body (the mesh's deformation put at the dolphin's transform)
// is measured, so each trick shows the motion its name promises and none of the others'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/mesh/mesh_deform.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/menu_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

constexpr float kBack = -1.38f, kFront = 1.225f;  // the dolphin mesh's flukes and snout tip
constexpr float kWater = 2.3f;                    // the sea's surface in the scene
constexpr double kFrame = Session::kFrameSeconds;

// Points of the body at rest: the snout, the tail stock, the flukes' trailing edge, and round
// the body at its thickest the top of the back, the bottom of the belly and both flanks.
const Vec3 kNose{0.0f, 0.0f, 1.2f}, kTailStock{0.0f, 0.0f, -1.12f}, kFlukes{0.0f, 0.0f, -1.38f};
const Vec3 kTop{0.0f, 0.38f, 0.2f}, kBelly{0.0f, -0.34f, 0.2f};
constexpr int kRound = 16;  // points round that section, so a rolled body's lowest is among them

// One drawn frame, in world units.
struct Frame {
  double at;  // seconds after the command
  Vec3 centre, nose, tail_stock, flukes, top, belly;
  float round_lowest;  // the lowest of the points round the thickest section
  MeshDeform deform;
};

float Degrees(float radians) { return radians * 180.0f / 3.14159265f; }

// [What the frames show] ------------------------------------------------------------------

struct Measures {
  float roll_turns = 0.0f;      // how far the body turned about its length, in turns
  double roll_half_at = -1.0;   // when the roll passed belly up
  float heading_turns = 0.0f;   // how far the drawn body's heading turned, in turns
  float centre_travel = 0.0f;   // the farthest the body's middle got from where it started
  double upright_seconds = 0.0; // within 20 degrees of vertical with the tail stock above water
  double air_from = -1.0, air_to = -1.0;  // the longest stretch wholly out of the water
  float apex = -10.0f;          // the highest the lowest point of the body got over the water
  double banked_seconds = 0.0;  // the back leaning 20 degrees or more the way it is carried
  float stroke = 0.0f;          // the tail's mean beats a second while the trick's flag is up
};

Measures Measure(const std::vector<Frame>& frames) {
  Measures m;
  float roll_min = 1e9f, roll_max = -1e9f, heading_total = 0.0f, last_heading = 0.0f;
  double air_start = -1.0;
  int stroke_frames = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    roll_min = std::min(roll_min, f.deform.roll);
    roll_max = std::max(roll_max, f.deform.roll);
    if (m.roll_half_at < 0.0 && f.deform.roll >= 180.0f) m.roll_half_at = f.at;
    const Vec3 axis = f.nose - f.tail_stock;
    const float heading = std::atan2(axis.x, axis.z);
    if (i > 0) heading_total += std::remainder(heading - last_heading, 2.0f * 3.14159265f);
    last_heading = heading;
    m.centre_travel = std::max(m.centre_travel, glm::length(f.centre - frames.front().centre));
    const float tilt = Degrees(std::acos(std::clamp(axis.y / glm::length(axis), -1.0f, 1.0f)));
    if (tilt < 20.0f && f.tail_stock.y > kWater) m.upright_seconds += kFrame;
    const float lowest = std::min({f.nose.y, f.tail_stock.y, f.flukes.y, f.round_lowest}) - kWater;
    m.apex = std::max(m.apex, lowest);
    if (lowest > 0.0f) {
      if (air_start < 0.0) air_start = f.at;
      if (f.at - air_start > m.air_to - m.air_from) m.air_from = air_start, m.air_to = f.at;
    } else {
      air_start = -1.0;
    }
    // The way the rules carry the body round, level.
    Vec3 carried = i > 0 ? f.centre - frames[i - 1].centre : Vec3(0.0f);
    carried.y = 0.0f;
    const Vec3 up = glm::normalize(f.top - f.belly);
    if (glm::length(carried) > 1e-3f && glm::dot(up, glm::normalize(carried)) > std::sin(glm::radians(20.0f))) {
      m.banked_seconds += kFrame;
    }
    if (f.at > 0.55) {  // the flag goes up at 0.5 s
      m.stroke += f.deform.wave_speed;
      ++stroke_frames;
    }
  }
  m.roll_turns = (roll_max - roll_min) / 360.0f;
  m.heading_turns = std::abs(heading_total) / (2.0f * 3.14159265f);
  if (stroke_frames > 0) m.stroke /= static_cast<float>(stroke_frames);
  return m;
}

class TrickPose : public MenuTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteTutorialProgress(ManagerScript::kTutorialCount);  // free play
    LaunchAndStart();
    Game().Wait(2.5);  // past the dolphin's entrance
    ManagerScript::friend_point = 3200;
  }
  // Gives the command and records every frame until just before the dolphin is home.
  std::vector<Frame> Play(int32_t command, double until) {
    std::vector<Frame> frames;
    if (Game().Click("ButtonWhistle") != "" || Game().Click("ButtonTrick" + std::to_string(command)) != "") {
      ADD_FAILURE() << "the whistle command " << command << " could not be given";
      return frames;
    }
    GameObject& body = Dolphin().Owner();
    const MeshRenderer* mesh = body.GetComponent<MeshRenderer>();
    if (mesh == nullptr) {
      ADD_FAILURE() << "the dolphin has no mesh";
      return frames;
    }
    for (double at = kFrame; at < until; at += kFrame) {
      Game().Step();
      Frame f;
      f.at = at;
      f.deform = mesh->deform;
      const Vec3 position = body.Position();
      const Quat rotation = body.Rotation();
      auto drawn = [&](Vec3 p) {
        return position + rotation * DeformPoint(mesh->deform, p, kBack, kFront, mesh->wave_phase);
      };
      f.centre = drawn(Vec3(0.0f));
      f.nose = drawn(kNose);
      f.tail_stock = drawn(kTailStock);
      f.flukes = drawn(kFlukes);
      f.top = drawn(kTop);
      f.belly = drawn(kBelly);
      f.round_lowest = 1e9f;
      for (int k = 0; k < kRound; ++k) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(k) / kRound;
        const float c = std::cos(angle);
        const Vec3 round(0.37f * std::sin(angle), c * (c > 0.0f ? kTop.y : -kBelly.y), kTop.z);
        f.round_lowest = std::min(f.round_lowest, drawn(round).y);
      }
      frames.push_back(f);
    }
    return frames;
  }
};

// [Each trick] ------------------------------------------------------------------------------

// Ranges each trick's measures must fall in; the others' motions stay out of them.
struct PoseCase {
  const char* name;
  int32_t command;
  double reset_at;
  float roll_turns_min, roll_turns_max;
  float heading_turns_min;
  double upright_min, upright_max;
  double air_min, air_max;  // the longest stretch out of the water, seconds
  float apex_min, apex_max;
  double banked_min;
};

const PoseCase kPoses[] = {
    // Round the lap once leaning into it, never out of the water nor rolled over.
    {"fast lap", 0, 3.5, 0.0f, 0.2f, 0.9f, 0.0, 0.0, 0.0, 0.0, -1.0f, 0.3f, 1.0},
    // A full turn about its length over the lap.
    {"roll", 1, 3.5, 0.97f, 1.03f, 0.9f, 0.0, 0.0, 0.0, 0.0, -1.0f, 0.3f, 0.0},
    // Two turns and more on the spot, level and the right way up.
    {"spin", 2, 3.5, 0.0f, 0.2f, 1.9f, 0.0, 0.0, 0.0, 0.0, -1.0f, 0.3f, 0.0},
    // Once clear out of the water, a body length up or so.
    {"leap", 3, 4.5, 0.0f, 0.2f, 0.9f, 0.0, 0.3, 0.5, 1.3, 0.6f, 1.9f, 0.0},
    // Upright over the water for two seconds and more, the flukes in it.
    {"tail stand", 4, 4.5, 0.0f, 0.2f, 0.9f, 2.0, 4.0, 0.0, 0.0, -1.0f, 0.0f, 0.0},
    // Out of the water higher than the leap goes.
    {"high leap", 5, 5.5, 0.0f, 0.2f, 0.9f, 0.0, 0.3, 0.5, 1.3, 2.0f, 3.5f, 0.0},
};

class EachTrick : public TrickPose, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(EachTrick, ShowsItsOwnMotionOnTheDrawnBody) {
  const PoseCase& c = GetParam();
  const std::vector<Frame> frames = Play(c.command, c.reset_at - kFrame);
  ASSERT_FALSE(frames.empty());
  const Measures m = Measure(frames);
  EXPECT_GE(m.roll_turns, c.roll_turns_min);
  EXPECT_LE(m.roll_turns, c.roll_turns_max);
  EXPECT_GE(m.heading_turns, c.heading_turns_min);
  EXPECT_GE(m.upright_seconds, c.upright_min);
  EXPECT_LE(m.upright_seconds, c.upright_max);
  const double air = m.air_from < 0.0 ? 0.0 : m.air_to - m.air_from;
  EXPECT_GE(air, c.air_min);
  EXPECT_LE(air, c.air_max);
  EXPECT_GE(m.apex, c.apex_min);
  EXPECT_LE(m.apex, c.apex_max);
  EXPECT_GE(m.banked_seconds, c.banked_min);
}

INSTANTIATE_TEST_SUITE_P(Tricks, EachTrick, ::testing::ValuesIn(kPoses), testing_support::LabelName());

TEST_F(TrickPose, TheRollIsBellyUpHalfwayAndBackUprightAtTheEnd) {
  const std::vector<Frame> frames = Play(1, 3.5 - kFrame);
  ASSERT_FALSE(frames.empty());
  const Measures m = Measure(frames);
  EXPECT_GT(m.roll_half_at, 1.3);
  EXPECT_LT(m.roll_half_at, 2.3);
  const Vec3 up = frames.back().top - frames.back().belly;
  EXPECT_GT(up.y / glm::length(up), std::cos(glm::radians(10.0f)));  // a whole turn, not half
}

TEST_F(TrickPose, TheSpinTurnsOnTheSpot) {
  const Measures m = Measure(Play(2, 3.5 - kFrame));
  EXPECT_LT(m.centre_travel, 0.3f);
  Game().Wait(1.0);  // home again
  const Measures lap = Measure(Play(0, 5.0));  // the lap for comparison, once home
  EXPECT_GT(lap.centre_travel, 4.0f);
}

TEST_F(TrickPose, TheLeapsLandWithTheirSplashes) {
  // The leap is back in the water as its end sound plays (3.0 s); the high leap takes off as
  // its wake stops (2.4 s) and lands as its dive splash starts (3.3 s).
  const Measures leap = Measure(Play(3, 4.5 - kFrame));
  EXPECT_NEAR(leap.air_to, 3.0, 0.15);
  Game().Wait(1.0);
  const Measures high = Measure(Play(5, 5.5 - kFrame));
  EXPECT_NEAR(high.air_from, 2.4, 0.2);
  EXPECT_NEAR(high.air_to, 3.3, 0.15);
  EXPECT_GT(high.apex, leap.apex + 0.8f);
}

TEST_F(TrickPose, TheFastLapBeatsItsTailFastestOfAll) {
  float lap = 0.0f, others = 0.0f;
  for (const PoseCase& c : kPoses) {
    const float stroke = Measure(Play(c.command, c.reset_at - kFrame)).stroke;
    if (c.command == 0) {
      lap = stroke;
    } else {
      others = std::max(others, stroke);
    }
    Game().Wait(1.0);  // home again
  }
  EXPECT_GT(lap, others + 0.3f);
}

}  // namespace
}  // namespace lagoon::testing
