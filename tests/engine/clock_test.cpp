// The wall clock's text form and arithmetic.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/base/clock.h"

namespace lagoon {
namespace {

// Converts times between text and seconds in both directions and checks that reading and writing
// agree. A LocalDateTime is a count of seconds in a double; Parse gives an optional that is empty
// for text outside the fixed form, and ToText drops fractions and clamps to the years 0000 to
// 9999. The WallClock test reads its results through the same text form.
TEST(LocalDateTime, TextRoundTripsAndIsStrict) {
  for (const char* text : {"2026-12-22 23:16:35", "2000-02-29 00:00:00", "1970-01-01 00:00:00", "2399-12-31 23:59:59"}) {
    auto parsed = LocalDateTime::Parse(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->ToText(), text);
  }
  // Wrong separators, missing zeros, stray spaces and impossible values are refused alike.
  // 2026-02-29 is among them because 2026 is not a leap year, while 2000-02-29 above is accepted.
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

// The writer and the reader agree at the edges of the range the text form can hold, and a
// time beyond either edge is written as that edge, never as text the reader refuses.
TEST(LocalDateTime, WriterAndReaderAgreeOverTheWholeRange) {
  EXPECT_EQ(LocalDateTime::Earliest().ToText(), "0000-01-01 00:00:00");
  EXPECT_EQ(LocalDateTime::Latest().ToText(), "9999-12-31 23:59:59");
  for (const char* text : {"0000-01-01 00:00:00", "0000-12-31 23:59:59", "0001-01-01 00:00:00", "9999-01-01 00:00:00",
                           "9999-12-31 23:59:59"}) {
    auto parsed = LocalDateTime::Parse(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->ToText(), text);
    EXPECT_TRUE(parsed->InRange()) << text;
  }
  const double latest = LocalDateTime::Latest().seconds;
  const double earliest = LocalDateTime::Earliest().seconds;
  // Runs from one second past the edge to infinities and NaN, where converting to an integer
  // before clamping would be undefined behaviour.
  for (double beyond : {latest + 1.0, latest + 86400.0 * 366, 1e300, std::numeric_limits<double>::infinity(),
                        earliest - 1.0, -1e300, -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
    const LocalDateTime time{beyond};
    EXPECT_FALSE(time.InRange()) << beyond;
    const std::string text = time.ToText();
    ASSERT_TRUE(LocalDateTime::Parse(text)) << beyond << " was written as " << text;
    // NaN compares false with 0, so it is expected to be written as the earliest time.
    EXPECT_EQ(text, beyond > 0 ? "9999-12-31 23:59:59" : "0000-01-01 00:00:00") << beyond;
  }
}

TEST(WallClock, FollowsGameTimeAndMovesOnRequest) {
  WallClock clock(*LocalDateTime::Parse("2026-05-01 12:00:00"));
  clock.Follow(90.5);
  EXPECT_EQ(clock.Now().ToText(), "2026-05-01 12:01:30");
  // Move shifts the time already followed: 12:01:30 less 3600 seconds is 11:01:30.
  clock.Move(-3600);
  EXPECT_EQ(clock.Now().ToText(), "2026-05-01 11:01:30");
}

}  // namespace
}  // namespace lagoon
