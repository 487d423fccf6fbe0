// The wall clock's text form and arithmetic.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/base/clock.h"
#include "tests/support/fixed_zone.h"

namespace lagoon {
namespace {

// Pins down LocalDateTime, a count of seconds with a fixed-width text form, then the WallClock
// that advances one, and last the conversions between local time and UTC. The plain tests parse
// text, do arithmetic on `seconds` and write the text again. The BerlinClock tests run under a
// fixed time zone, because their expected values depend on its two yearly changes.
TEST(LocalDateTime, TextRoundTripsAndIsStrict) {
  for (const char* text : {"2026-12-22 23:16:35", "2000-02-29 00:00:00", "1970-01-01 00:00:00", "2399-12-31 23:59:59"}) {
    auto parsed = LocalDateTime::Parse(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->ToText(), text);
  }
  // Each entry breaks one rule: missing parts, a month, day, hour or minute out of range, another
  // separator, a blank at either end, another field order, or a month of one digit. 2026-02-29 is
  // refused because 2026 is no leap year, while 2000-02-29 above is accepted.
  for (const char* bad : {"", "2026-12-22", "2026-12-22 23:16", "2026-13-01 00:00:00", "2026-02-29 00:00:00",
                          "2026-12-22 24:00:00", "2026-12-22 23:60:00", "2026/12/22 23:16:35", "2026-12-22T23:16:35",
                          "2026-12-22 23:16:35 ", " 2026-12-22 23:16:35", "22/12/2026 23:16:35", "2026-1-22 23:16:35"}) {
    EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
  }
}

TEST(LocalDateTime, DifferencesAreSecondsAcrossMonthsAndYears) {
  const auto a = *LocalDateTime::Parse("2026-12-31 23:55:00");
  const auto b = *LocalDateTime::Parse("2027-01-01 00:05:00");
  // Five minutes before midnight to five minutes after it is 2 * 300 = 600 seconds, compared
  // exactly because whole seconds of this size are exact in a double.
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
  // One second past each edge, then far past, then the values that are not finite, where turning
  // the double into an integer unchecked would be undefined.
  for (double beyond : {latest + 1.0, latest + 86400.0 * 366, 1e300, std::numeric_limits<double>::infinity(),
                        earliest - 1.0, -1e300, -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
    const LocalDateTime time{beyond};
    EXPECT_FALSE(time.InRange()) << beyond;
    const std::string text = time.ToText();
    ASSERT_TRUE(LocalDateTime::Parse(text)) << beyond << " was written as " << text;
    // NaN compares false with 0, so it is expected to be written as the earliest time, like the
    // negative values.
    EXPECT_EQ(text, beyond > 0 ? "9999-12-31 23:59:59" : "0000-01-01 00:00:00") << beyond;
  }
}

TEST(WallClock, FollowsGameTimeAndMovesOnRequest) {
  WallClock clock(*LocalDateTime::Parse("2026-05-01 12:00:00"));
  // 12:00:00 plus 90.5 seconds shows as 12:01:30, the half second being dropped from the text. The
  // hour taken off below leaves those 90 seconds in place.
  clock.Follow(90.5);
  EXPECT_EQ(clock.Now().ToText(), "2026-05-01 12:01:30");
  clock.Move(-3600);
  EXPECT_EQ(clock.Now().ToText(), "2026-05-01 11:01:30");
}

// Berlin: summer time (UTC+2) ends 2026-10-25 at 03:00, which becomes 02:00 (UTC+1); it
// begins 2026-03-29 at 02:00, which becomes 03:00.
class BerlinClock : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no Berlin expectation is checked
  // under some other zone.
  void SetUp() override { ASSERT_TRUE(zone_.Installed()); }
  // Takes the civil fields as UTC directly, with no zone applied, so the expected instants do not
  // come from the conversions being tested.
  static UtcTime Utc(int year, int month, int day, int hour, int minute) {
    return UtcTime{LocalDateTime::FromCivil(year, month, day, hour, minute, 0).seconds};
  }
  testing_support::FixedZone zone_{"Europe/Berlin"};
};

TEST_F(BerlinClock, ItsLocalFaceGoesBackAnHourInAutumnAndForwardInSpringWhileRealTimeRunsOn) {
  struct Case {
    const char* start;  // local, unambiguous
    double move;
    const char* shown;
  };
  // In autumn 02:59 is read as its first showing, 00:59 UTC; 120 seconds later it is 01:01 UTC,
  // which winter time shows as 02:01. In spring 01:59 is 00:59 UTC, and 01:01 UTC is shown as
  // 03:01.
  for (const Case& c : {Case{"2026-10-25 02:59:00", 120, "2026-10-25 02:01:00"},
                        Case{"2026-03-29 01:59:00", 120, "2026-03-29 03:01:00"},
                        Case{"2026-07-01 12:00:00", -3600, "2026-07-01 11:00:00"}}) {
    WallClock clock(*LocalDateTime::Parse(c.start));
    EXPECT_EQ(clock.Now().ToText(), c.start);
    const UtcTime before = clock.NowUtc();
    clock.Move(c.move);
    EXPECT_EQ(clock.Now().ToText(), c.shown) << c.start;
    // The local face may jump by an hour, but the UTC difference has to equal the move exactly.
    EXPECT_EQ(clock.NowUtc().seconds - before.seconds, c.move) << c.start;
  }
}

TEST_F(BerlinClock, ALocalTimeNamesItsInstantTheFirstOfTwoAndASkippedOneAsBeforeTheChange) {
  struct Case {
    const char* local;
    UtcTime utc;
    int64_t offset;  // at that instant
  };
  // The skipped 02:30 is read with winter's 3600 seconds, giving 01:30 UTC. By then summer time
  // has begun, so the offset at that instant is 7200 and it would be shown as 03:30.
  const Case cases[] = {
      {"2026-01-15 12:00:00", Utc(2026, 1, 15, 11, 0), 3600},
      {"2026-07-01 12:00:00", Utc(2026, 7, 1, 10, 0), 7200},
      {"2026-10-25 01:59:00", Utc(2026, 10, 24, 23, 59), 7200},
      {"2026-10-25 02:30:00", Utc(2026, 10, 25, 0, 30), 7200},  // shown twice: the summer one
      {"2026-10-25 03:00:00", Utc(2026, 10, 25, 2, 0), 3600},
      {"2026-03-29 01:59:00", Utc(2026, 3, 29, 0, 59), 3600},
      {"2026-03-29 02:30:00", Utc(2026, 3, 29, 1, 30), 7200},  // never shown: read in winter time
      {"2026-03-29 03:00:00", Utc(2026, 3, 29, 1, 0), 7200},
  };
  for (const Case& c : cases) {
    const UtcTime utc = UtcFromLocal(*LocalDateTime::Parse(c.local));
    EXPECT_EQ(utc.seconds, c.utc.seconds) << c.local;
    // Asks for the offset at the resulting instant, which for the skipped time is not the offset
    // it was read with.
    EXPECT_EQ(LocalUtcOffset(utc), c.offset) << c.local;
  }
  // The second showing of 02:30 is an hour after the first, and reads the same.
  EXPECT_EQ(LocalFromUtc(Utc(2026, 10, 25, 1, 30)).ToText(), "2026-10-25 02:30:00");
}

TEST_F(BerlinClock, TheEndsOfTheCalendarAndNonNumbersStillConvert) {
  // Berlin is ahead of UTC, so the first local time of the calendar names an instant before year
  // 0000 in UTC, and the text must still come back unchanged.
  for (const LocalDateTime local : {LocalDateTime::Earliest(), LocalDateTime::Latest()}) {
    EXPECT_EQ(LocalFromUtc(UtcFromLocal(local)).ToText(), local.ToText());
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN has no place in the calendar and gets offset 0; huge values of either sign get the
  // offset of the nearest end.
  EXPECT_EQ(LocalUtcOffset(UtcTime{nan}), 0);
  EXPECT_EQ(LocalUtcOffset(UtcTime{1e300}), LocalUtcOffset(UtcTime{LocalDateTime::Latest().seconds}));
  EXPECT_EQ(LocalUtcOffset(UtcTime{-1e300}), LocalUtcOffset(UtcTime{LocalDateTime::Earliest().seconds}));
}

}  // namespace
}  // namespace lagoon
