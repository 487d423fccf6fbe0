// Calendar arithmetic for LocalDateTime (days-from-civil, valid for the proleptic
// Gregorian calendar), so the text form never depends on the process's locale or zone; and
// the one place that asks the zone (zone_offset.h) how UTC and local time relate.
#include "engine/base/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/base/zone_offset.h"

namespace lagoon {

namespace {

// Converts between calendar dates and seconds since 1970. FromCivil goes through DaysFromCivil and
// ToText comes back through CivilFromDays, so the two must stay exact inverses. Both start the
// year in March, which puts the leap day last, and count in eras of 400 years, or 146097 days.
// FromCivil checks nothing; Parse validates the fields before calling it.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted to round down: January of year 0
  // counts as year -1, giving era -1 and year 399 within it.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: for 1 May the month term is (153 * 2 + 2) / 5 = 61, March's 31 plus
  // April's 30.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The offset makes 1970-01-01 day 0: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing. Without this the era's last day, 146096, would give
  // year 400 instead of 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the calendar year that the March-based count had put them
  // before.
  y += m <= 2;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Needs m in 1 to 12; Parse tests the month before it calls this.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `width` decimal digits.
bool ReadDigits(std::string_view text, size_t& pos, int width, int& out) {
  if (pos + static_cast<size_t>(width) > text.size()) return false;
  out = 0;
  for (int i = 0; i < width; ++i) {
    const char c = text[pos++];
    // pos and out may be partly advanced on failure; Parse gives up at the first one, so neither
    // is used again.
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

LocalDateTime LocalDateTime::Earliest() { return FromCivil(0, 1, 1, 0, 0, 0); }

LocalDateTime LocalDateTime::Latest() { return FromCivil(9999, 12, 31, 23, 59, 59); }

// The extra second keeps fractions such as 23:59:59.5 on the last day in range. NaN fails both
// comparisons.
bool LocalDateTime::InRange() const { return seconds >= Earliest().seconds && seconds < Latest().seconds + 1.0; }

// Floor, not truncation: -0.5 belongs to second -1, before 1970.
int64_t LocalDateTime::WholeSeconds() const { return static_cast<int64_t>(std::floor(seconds)); }

std::string LocalDateTime::ToText() const {
  // Clamped so that the text always has four-digit years the reader takes back (NaN: the start).
  const int64_t total = InRange() ? WholeSeconds() : seconds > 0 ? Latest().WholeSeconds() : Earliest().WholeSeconds();
  int64_t days = total / 86400;
  int64_t rest = total % 86400;
  // For a total of -1 the remainder -1 becomes 86399 and the day -1, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  int64_t y = 0;
  unsigned m = 0;
  unsigned d = 0;
  CivilFromDays(days, y, m, d);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return buffer;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, ' ') ||
      !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
      !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second) || pos != text.size()) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  return FromCivil(year, month, day, hour, minute, second);
}

LocalDateTime LocalDateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return LocalDateTime{static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second)};
}

int64_t UtcTime::WholeSeconds() const { return static_cast<int64_t>(std::floor(seconds)); }

UtcTime UtcTime::SystemNow() { return UtcTime{static_cast<double>(std::time(nullptr))}; }

int64_t LocalUtcOffset(UtcTime instant) {
  if (std::isnan(instant.seconds)) return 0;
  // Beyond the years the clock shows (by more than any offset), the offset at that end stands
  // in, which also keeps the value within what a time_t holds.
  constexpr double kMargin = 2 * 86400.0;
  const double lowest = std::max(LocalDateTime::Earliest().seconds - kMargin,
                                 static_cast<double>(std::numeric_limits<std::time_t>::min()));
  const double highest = std::min(LocalDateTime::Latest().seconds + kMargin,
                                  static_cast<double>(std::numeric_limits<std::time_t>::max()));
  const std::time_t t = static_cast<std::time_t>(std::floor(std::clamp(instant.seconds, lowest, highest)));
  return SystemZoneOffset(t).value_or(0);
}

LocalDateTime LocalFromUtc(UtcTime instant) {
  return LocalDateTime{instant.seconds + static_cast<double>(LocalUtcOffset(instant))};
}

UtcTime UtcFromLocal(LocalDateTime local) {
  // The offsets a day before and after bound the ones near this time (a zone changes its
  // clocks at most once in that span); an instant is right when its own offset is the one used.
  const double guess = local.seconds - static_cast<double>(LocalUtcOffset(UtcTime{local.seconds}));
  const int64_t before = LocalUtcOffset(UtcTime{guess - 86400.0});
  const int64_t after = LocalUtcOffset(UtcTime{guess + 86400.0});
  const UtcTime earlier{local.seconds - static_cast<double>(std::max(before, after))};
  const UtcTime later{local.seconds - static_cast<double>(std::min(before, after))};
  if (LocalUtcOffset(earlier) == std::max(before, after)) return earlier;
  if (LocalUtcOffset(later) == std::min(before, after)) return later;
  return UtcTime{local.seconds - static_cast<double>(before)};  // skipped: the clocks not yet forward
}

}  // namespace lagoon
