// The six tricks' paths and timings as the rules lay them down: the dolphin's transform in the
// state dump at fixed times after each whistle command. The body's own animation draws on top
// of these and must never move them; the table was taken from the game before the tricks got
// their own motions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/ui/menu_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

// One sample: seconds after the command, the dump's world position and Euler angles.
struct Sample {
  // Counted from the trick button's click, not from the whistle's.
  double at;
  // In the circling tricks the position follows from the yaw: x is 3.05 * sin(yaw) and z is -8.5 +
  // 3.05 * cos(yaw). At 0.7 s of the fast lap the yaw of 230.1222 gives about -2.3406 and
  // -10.4555, as in the table. A row where the two disagree means that the dolphin left its circle
  // or stopped facing along it.
  float x, y, z;
  // Degrees, in the order of the dump's rotation array. Pitch and roll are 0 in all rows, even for
  // the roll and the leaps, because those motions belong to the body's animation and not to this
  // transform.
  float pitch, yaw, roll;
};

// How far apart two headings are, whichever way round the dump writes them.
float AngleGap(float a, float b) { return std::remainder(a - b, 360.0f); }

// The fast lap and the roll share one path. The leap and the tail stand share x, z and yaw to
// within rounding, but the tail stand also climbs, to 3.44 at 3.5 s. The spin keeps its place and
// changes yaw alone. A change to shared timing therefore shows up in more than one case.
struct PathCase {
  const char* name;
  // Becomes the number at the end of the button's name, so 4 clicks ButtonTrick4.
  int32_t command;
  // Must be in rising time order, since the test waits for the difference between neighbours.
  std::vector<Sample> samples;
};

// Every 0.4 s from 0.3 s until just past each trick's reset.
const PathCase kPaths[] = {
    {"fast lap", 0, {
        {0.3, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {0.7, -2.34061f, 2.50000f, -10.45551f, 0.0000f, 230.1222f, 0.0000f},
        {1.1, -2.23828f, 2.50000f, -6.42814f, 0.0000f, 312.7889f, 0.0000f},
        {1.5, 1.17483f, 2.50000f, -5.68535f, 0.0000f, 22.6556f, 0.0000f},
        {1.9, 3.00106f, 2.50000f, -7.95582f, 0.0000f, 79.7222f, 0.0000f},
        {2.3, 2.52889f, 2.50000f, -10.20505f, 0.0000f, 123.9889f, 0.0000f},
        {2.7, 1.26697f, 2.50000f, -11.27440f, 0.0000f, 155.4556f, 0.0000f},
        {3.1, 0.31234f, 2.50000f, -11.53397f, 0.0000f, 174.1222f, 0.0000f},
        {3.5, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {3.9, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
    }},
    {"roll", 1, {
        {0.3, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {0.7, -2.34061f, 2.50000f, -10.45551f, 0.0000f, 230.1222f, 0.0000f},
        {1.1, -2.23828f, 2.50000f, -6.42814f, 0.0000f, 312.7889f, 0.0000f},
        {1.5, 1.17483f, 2.50000f, -5.68535f, 0.0000f, 22.6556f, 0.0000f},
        {1.9, 3.00106f, 2.50000f, -7.95582f, 0.0000f, 79.7222f, 0.0000f},
        {2.3, 2.52889f, 2.50000f, -10.20505f, 0.0000f, 123.9889f, 0.0000f},
        {2.7, 1.26697f, 2.50000f, -11.27440f, 0.0000f, 155.4556f, 0.0000f},
        {3.1, 0.31234f, 2.50000f, -11.53397f, 0.0000f, 174.1222f, 0.0000f},
        {3.5, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {3.9, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
    }},
    {"spin", 2, {
        {0.3, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {0.7, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 283.0290f, 0.0000f},
        {1.1, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 92.9550f, 0.0000f},
        {1.5, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 236.5698f, 0.0000f},
        {1.9, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 353.8735f, 0.0000f},
        {2.3, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 84.8661f, 0.0000f},
        {2.7, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 149.5476f, 0.0000f},
        {3.1, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 187.9179f, 0.0000f},
        {3.5, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {3.9, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
    }},
    {"leap", 3, {
        {0.3, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {0.7, -1.87541f, 2.50000f, -10.90528f, 0.0000f, 217.9437f, 0.0000f},
        {1.1, -2.97835f, 2.50000f, -7.84278f, 0.0000f, 282.4438f, 0.0000f},
        {1.5, -1.05597f, 2.50000f, -5.63863f, 0.0000f, 339.7438f, 0.0000f},
        {1.9, 1.51779f, 2.50000f, -5.85447f, 0.0000f, 29.8438f, 0.0000f},
        {2.3, 2.91271f, 2.50000f, -7.59523f, 0.0000f, 72.7438f, 0.0000f},
        {2.7, 2.89334f, 2.50000f, -9.46494f, 0.0000f, 108.4438f, 0.0000f},
        {3.1, 2.08228f, 2.50000f, -10.72859f, 0.0000f, 136.9438f, 0.0000f},
        {3.5, 1.13051f, 2.50000f, -11.33275f, 0.0000f, 158.2438f, 0.0000f},
        {3.9, 0.40635f, 2.50000f, -11.52281f, 0.0000f, 172.3438f, 0.0000f},
        {4.3, 0.04026f, 2.50000f, -11.54973f, 0.0000f, 179.2438f, 0.0000f},
        {4.7, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
    }},
    {"tail stand", 4, {
        {0.3, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {0.7, -1.87541f, 2.50000f, -10.90528f, 0.0000f, 217.9437f, 0.0000f},
        {1.1, -2.97835f, 2.57627f, -7.84278f, 0.0000f, 282.4438f, 0.0000f},
        {1.5, -1.05597f, 2.81478f, -5.63863f, 0.0000f, 339.7438f, 0.0000f},
        {1.9, 1.51779f, 3.01775f, -5.85448f, 0.0000f, 29.8438f, 0.0000f},
        {2.3, 2.91271f, 3.18515f, -7.59523f, 0.0000f, 72.7438f, 0.0000f},
        {2.7, 2.89333f, 3.31701f, -9.46494f, 0.0000f, 108.4438f, 0.0000f},
        {3.1, 2.08228f, 3.41330f, -10.72859f, 0.0000f, 136.9438f, 0.0000f},
        {3.5, 1.13051f, 3.44008f, -11.33275f, 0.0000f, 158.2438f, 0.0000f},
        {3.9, 0.40635f, 2.83083f, -11.52282f, 0.0000f, 172.3438f, 0.0000f},
        {4.3, 0.04025f, 2.53268f, -11.54975f, 0.0000f, 179.2438f, 0.0000f},
        {4.7, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
    }},
    {"high leap", 5, {
        {0.3, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {0.7, -1.54909f, 2.50000f, -11.12732f, 0.0000f, 210.5240f, 0.0000f},
        {1.1, -3.02932f, 2.50000f, -8.85458f, 0.0000f, 263.3240f, 0.0000f},
        {1.5, -2.28375f, 2.50000f, -6.47837f, 0.0000f, 311.5160f, 0.0000f},
        {1.9, -0.26052f, 2.50000f, -5.46115f, 0.0000f, 355.1000f, 0.0000f},
        {2.3, 1.70889f, 2.50000f, -5.97370f, 0.0000f, 34.0760f, 0.0000f},
        {2.7, 2.83668f, 2.50000f, -7.37940f, 0.0000f, 68.4440f, 0.0000f},
        {3.1, 3.01879f, 2.50000f, -8.93523f, 0.0000f, 98.2040f, 0.0000f},
        {3.5, 2.54757f, 2.50000f, -10.17701f, 0.0000f, 123.3560f, 0.0000f},
        {3.9, 1.79705f, 2.50000f, -10.96437f, 0.0000f, 143.9000f, 0.0000f},
        {4.3, 1.05136f, 2.50000f, -11.36307f, 0.0000f, 159.8360f, 0.0000f},
        {4.7, 0.46850f, 2.50000f, -11.51380f, 0.0000f, 171.1640f, 0.0000f},
        {5.1, 0.11261f, 2.50000f, -11.54792f, 0.0000f, 177.8840f, 0.0000f},
        {5.5, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
        {5.9, 0.00000f, 2.50000f, -11.55000f, 0.0000f, 180.0000f, 0.0000f},
    }},
};

class TrickPath : public MenuTest, public ::testing::WithParamInterface<PathCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Stored before the launch, so the game starts with the tutorial already done.
    WriteTutorialProgress(ManagerScript::kTutorialCount);  // free play
    LaunchAndStart();
    Game().Wait(2.5);  // past the dolphin's entrance
    // A static member, set after the launch so that nothing done while launching can overwrite the
    // value.
    ManagerScript::friend_point = 3200;
  }
  // The dolphin's entry in the dump, wherever it hangs.
  nlohmann::ordered_json DumpedDolphin() {
    // The dump is a snapshot, so each sample needs a new one. The entry is returned by value and
    // outlives it.
    const nlohmann::ordered_json dump = Game().Dump();
    for (const auto& object : dump["objects"]) {
      if (object["name"] == "Dolphin") return object;
    }
    // Empty braces make a null JSON value, which the caller tests for before it reads any field.
    return {};
  }
};

TEST_P(TrickPath, TheDumpedTransformFollowsTheRulesAtEachTime) {
  const PathCase& c = GetParam();
  // The whistle has to come before the trick button. Both clicks are asserted, because without
  // them the dolphin would stay at home and every later sample would fail for the wrong reason.
  ASSERT_EQ(Game().Click("ButtonWhistle"), "");
  ASSERT_EQ(Game().Click("ButtonTrick" + std::to_string(c.command)), "");
  // No frame is stepped by the test between the trick's click and this zero, so the table's times
  // start at the command.
  double now = 0.0;
  for (const Sample& s : c.samples) {
    // Waits only for what is left: 0.3 s first, then 0.4 s for each following row.
    Game().Wait(s.at - now);
    now = s.at;
    const nlohmann::ordered_json dolphin = DumpedDolphin();
    // A null entry has no position or rotation to index, so the test must stop here.
    ASSERT_FALSE(dolphin.is_null());
    const auto& p = dolphin["position"];
    const auto& r = dolphin["rotation"];
    const std::string when = " at " + std::to_string(s.at) + " s";
    // Each message names the axis and the time, since one loop covers all samples and the line
    // alone would not tell which failed.
    EXPECT_NEAR(p[0].get<float>(), s.x, 1e-3f) << "x" << when;
    EXPECT_NEAR(p[1].get<float>(), s.y, 1e-3f) << "y" << when;
    EXPECT_NEAR(p[2].get<float>(), s.z, 1e-3f) << "z" << when;
    // Wrapping keeps equal headings equal: 359.995 against 0 is a gap of -0.005 and passes, where
    // plain subtraction would give almost 360.
    EXPECT_NEAR(AngleGap(r[0].get<float>(), s.pitch), 0.0f, 1e-2f) << "pitch" << when;
    // The strictest check on timing. Between 0.7 s and 1.1 s the fast lap turns 82.7 degrees,
    // about 207 a second, so a hundredth of a degree is passed in some 0.05 ms and a start one
    // frame off fails. The turn slows towards the end: from 2.7 s to 3.1 s it covers just 18.7
    // degrees.
    EXPECT_NEAR(AngleGap(r[1].get<float>(), s.yaw), 0.0f, 1e-2f) << "yaw" << when;
    EXPECT_NEAR(AngleGap(r[2].get<float>(), s.roll), 0.0f, 1e-2f) << "roll" << when;
  }
}

INSTANTIATE_TEST_SUITE_P(Tricks, TrickPath, ::testing::ValuesIn(kPaths), testing_support::LabelName());

}  // namespace
}  // namespace lagoon::testing
