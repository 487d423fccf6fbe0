// Time sources. Game time advances by the frame delta; the wall clock is a real instant (UTC),
// shown as the local date and time of day in the machine's zone, which starts from the system
// clock or a given value and can be moved by tests and scenarios. Both are injected, never read
// from the system behind the game's back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lagoon {

// A local date and time of day, counted in seconds since 1970-01-01 00:00:00 of the local
// calendar (no time zone: differences are plain differences of local times, which jump where
// the clocks change; UtcTime measures real time). The text form holds years 0000 to 9999; a
// time beyond either end is written as that end.
struct LocalDateTime {
  double seconds = 0.0;

  static LocalDateTime Earliest();                              // 0000-01-01 00:00:00
  static LocalDateTime Latest();                                // 9999-12-31 23:59:59
  bool InRange() const;                                         // within Earliest() to Latest()
  int64_t WholeSeconds() const;
  std::string ToText() const;                                   // "YYYY-MM-DD HH:MM:SS"
  static std::optional<LocalDateTime> Parse(std::string_view text);  // strict inverse of ToText
  static LocalDateTime FromCivil(int year, int month, int day, int hour, int minute, int second);
};

// An instant, in seconds since 1970-01-01 00:00:00 UTC: the same the world over, so the
// difference of two is the real time between them, also across a change of the clocks.
struct UtcTime {
  double seconds = 0.0;

  int64_t WholeSeconds() const;
  static UtcTime SystemNow();  // the machine's clock
};

// The machine's zone, from the TZ database (TZ, else /etc/localtime; after changing TZ, call
// tzset()). Seconds east of UTC at `instant`; local time is the instant plus this.
int64_t LocalUtcOffset(UtcTime instant);
LocalDateTime LocalFromUtc(UtcTime instant);
// The instant a local time names. A time shown twice (the hour the clocks go back) is taken at
// its first showing; one never shown (the hour they skip) as if they had not gone forward yet.
UtcTime UtcFromLocal(LocalDateTime local);

class GameClock {
 public:
  void Advance(double delta_seconds) {
    delta_ = delta_seconds;
    time_ += delta_seconds;
  }
  double Time() const { return time_; }      // game seconds since the scene started
  const double& TimeRef() const { return time_; }
  double Delta() const { return delta_; }    // seconds of the current frame
  uint64_t Frame() const { return frame_; }
  void NextFrame() { ++frame_; }

 private:
  double time_ = 0.0;
  double delta_ = 0.0;
  uint64_t frame_ = 0;
};

// The wall clock: a start instant, moved along by game time and by explicit jumps. It counts
// real time, so its local face goes back an hour when the clocks do.
class WallClock {
 public:
  WallClock() : start_(UtcTime::SystemNow()) {}
  explicit WallClock(UtcTime start) : start_(start) {}
  explicit WallClock(LocalDateTime start) : start_(UtcFromLocal(start)) {}
  void Move(double seconds) { offset_ += seconds; }             // jump without game time passing
  void Follow(double game_time) { game_time_ = game_time; }     // game time passed so far
  UtcTime NowUtc() const { return UtcTime{start_.seconds + offset_ + game_time_}; }
  LocalDateTime Now() const { return LocalFromUtc(NowUtc()); }

 private:
  UtcTime start_;
  double offset_ = 0.0;
  double game_time_ = 0.0;
};

}  // namespace lagoon
