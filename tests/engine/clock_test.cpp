// The wall clock's text form and arithmetic.
#include <gtest/gtest.h>

#include "engine/base/clock.h"

namespace lagoon {
namespace {

TEST(LocalDateTime, TextRoundTripsAndIsStrict) {
  for (const char* text : {"2026-12-22 23:16:35", "2000-02-29 00:00:00", "1970-01-01 00:00:00", "2399-12-31 23:59:59"}) {
    auto parsed = LocalDateTime::Parse(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->ToText(), text);
  }
  for (const char* bad : {"", "2026-12-22", "2026-12-22 23:16", "2026-13-01 00:00:00", "2026-02-29 00:00:00",
                          "2026-12-22 24:00:00", "2026-12-22 23:60:00", "2026/12/22 23:16:35", "2026-12-22T23:16:35",
                          "2026-12-22 23:16:35 ", " 2026-12-22 23:16:35", "22/12/2026 23:16:35", "2026-1-22 23:16:35"}) {
    EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
  }
}

TEST(LocalDateTime, DifferencesAreSecondsAcrossMonthsAndYears) {
  const auto a = *LocalDateTime::Parse("2026-12-31 23:55:00");
  const auto b = *LocalDateTime::Parse("2027-01-01 00:05:00");
  EXPECT_EQ(b.seconds - a.seconds, 600.0);
  EXPECT_EQ(LocalDateTime{a.seconds + 0.75}.ToText(), "2026-12-31 23:55:00");  // fractions drop
}

TEST(WallClock, FollowsGameTimeAndMovesOnRequest) {
  WallClock clock(*LocalDateTime::Parse("2026-05-01 12:00:00"));
  clock.Follow(90.5);
  EXPECT_EQ(clock.Now().ToText(), "2026-05-01 12:01:30");
  clock.Move(-3600);
  EXPECT_EQ(clock.Now().ToText(), "2026-05-01 11:01:30");
}

}  // namespace
}  // namespace lagoon
