// The time away across a change of the clocks: the offline refill and the return from the
// background count real time, not the jump of the local clock, in a zone that changes them.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/fixed_zone.h"

namespace lagoon::testing {
namespace {

using ACTION = DolphinScript::ACTION_TYPE;

// Berlin: summer time (UTC+2) ends 2026-10-25 at 03:00, which becomes 02:00 (UTC+1); it
// begins 2026-03-29 at 02:00, which becomes 03:00.
class ClockChangeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(zone_.Installed());
  }
  testing_support::FixedZone zone_{"Europe/Berlin"};
};

struct RefillCase {
  const char* name;
  const char* saved_at;   // local, as the save's text shows it
  int32_t saved_offset;   // the zone's offset then
  double away_seconds;    // real time until the next launch
  const char* back_at;    // local, at that launch
  float meter;
  float refilled;
};

class RefillAcrossAChange : public ClockChangeTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillAcrossAChange, CountsTheRealTimeAway) {
  const RefillCase& c = GetParam();
  LaunchAndStart("en", *LocalDateTime::Parse(c.saved_at));
  Manager().SetFoodMeter(c.meter);
  const UtcTime saved = GetScene().Wall().NowUtc();
  GetScene().NotifyQuit();
  {
    auto store = ReadStore();
    EXPECT_EQ(store->GetString("LastTime"), c.saved_at);  // the text as ever
    EXPECT_EQ(store->GetInt("LastTimeUtcOffset", -1), c.saved_offset);
  }

  Launch();
  GetScene().Wall() = WallClock(UtcTime{saved.seconds + c.away_seconds});
  ASSERT_EQ(GetScene().Wall().Now().ToText(), c.back_at);
  Game().Step();
  EXPECT_FLOAT_EQ(Manager().FoodMeter.Value(), c.refilled);
}

INSTANTIATE_TEST_SUITE_P(
    Berlin, RefillAcrossAChange,
    ::testing::Values(
        // The local clock reads 58 minutes earlier: still two minutes of refill.
        RefillCase{"autumn two minutes", "2026-10-25 02:59:00", 7200, 120, "2026-10-25 02:01:00", 0.3f, 0.5f},
        RefillCase{"autumn fifteen minutes", "2026-10-25 02:50:00", 7200, 900, "2026-10-25 02:05:00", 0.3f, 1.0f},
        // The local clock reads 62 minutes later: no free hour.
        RefillCase{"spring two minutes", "2026-03-29 01:59:00", 3600, 120, "2026-03-29 03:01:00", 0.3f, 0.5f},
        RefillCase{"summer five minutes", "2026-07-01 12:00:00", 7200, 300, "2026-07-01 12:05:00", 0.3f, 0.8f},
        RefillCase{"clock set back", "2026-07-01 12:00:00", 7200, -60, "2026-07-01 11:59:00", 0.3f, 0.3f}),
    testing_support::LabelName());

struct OffsetCase {
  const char* name;
  void (*store_offset)(PrefsStore&);
  float refilled;
  bool logged;
};

class StoredOffset : public ClockChangeTest, public ::testing::WithParamInterface<OffsetCase> {};

// A save at 11:55 local summer time, read at 12:00 the same day.
TEST_P(StoredOffset, IsUsedWhenPresentAndSaneElseTheLocalTimesAreCompared) {
  const OffsetCase& c = GetParam();
  WriteStore([&c](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetFloat("FoodMeter", 0.3f);
    s.SetString("LastTime", "2026-07-01 11:55:00");
    c.store_offset(s);
  });
  LaunchAndStart("en", *LocalDateTime::Parse("2026-07-01 12:00:00"));
  EXPECT_FLOAT_EQ(Manager().FoodMeter.Value(), c.refilled);
  bool logged = false;
  for (const std::string& line : Game().GetLog().Lines()) {
    logged = logged || line.rfind("LastTimeUtcOffset is not", 0) == 0;
  }
  EXPECT_EQ(logged, c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, StoredOffset,
    ::testing::Values(OffsetCase{"an older save without one", [](PrefsStore&) {}, 0.8f, false},
                      OffsetCase{"summer time", [](PrefsStore& s) { s.SetInt("LastTimeUtcOffset", 7200); }, 0.8f,
                                 false},
                      // 11:55 in winter time is 10:55 UTC, five minutes after now: the clock went back.
                      OffsetCase{"winter time", [](PrefsStore& s) { s.SetInt("LastTimeUtcOffset", 3600); }, 0.3f,
                                 false},
                      OffsetCase{"a day", [](PrefsStore& s) { s.SetInt("LastTimeUtcOffset", 86400); }, 0.8f, true},
                      OffsetCase{"minus a day", [](PrefsStore& s) { s.SetInt("LastTimeUtcOffset", -86400); }, 0.8f,
                                 true},
                      OffsetCase{"text", [](PrefsStore& s) { s.SetString("LastTimeUtcOffset", "7200"); }, 0.8f,
                                 true}),
    testing_support::LabelName());

struct ReturnCase {
  const char* name;
  const char* left_at;  // local
  double away_seconds;
  const char* back_at;  // local
  bool arrives_anew;
};

class ReturnAcrossAChange : public ClockChangeTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnAcrossAChange, RestartsTheDolphinOnlyAfterTenRealMinutes) {
  const ReturnCase& c = GetParam();
  LaunchAndStart("en", *LocalDateTime::Parse(c.left_at));
  GetScene().NotifyFocus(false);
  GetScene().Wall().Move(c.away_seconds);
  ASSERT_EQ(GetScene().Wall().Now().ToText(), c.back_at);
  Dolphin().dolphin_state = ACTION::SWIM_TYPE0;  // busy, so a restart shows
  GetScene().NotifyFocus(true);
  EXPECT_EQ(Dolphin().dolphin_state, c.arrives_anew ? ACTION::IDLE : ACTION::SWIM_TYPE0);
}

INSTANTIATE_TEST_SUITE_P(
    Berlin, ReturnAcrossAChange,
    ::testing::Values(
        // The local clock reads half an hour earlier.
        ReturnCase{"autumn half an hour", "2026-10-25 02:55:00", 1800, "2026-10-25 02:25:00", true},
        // The local clock reads 65 minutes later.
        ReturnCase{"spring five minutes", "2026-03-29 01:58:00", 300, "2026-03-29 03:03:00", false}),
    testing_support::LabelName());

}  // namespace
}  // namespace lagoon::testing
