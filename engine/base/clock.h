// Time sources. Game time advances by the frame delta; the wall clock is the local date and
// time of day, which starts from the system clock or a given value and can be moved by tests
// and scenarios. Both are injected, never read from the system behind the game's back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lagoon {

// A local date and time of day, counted in seconds since 1970-01-01 00:00:00 of the local
// calendar (no time zone: differences are plain differences of local times). The text form
// holds years 0000 to 9999; a time beyond either end is written as that end.
struct LocalDateTime {
  double seconds = 0.0;

  static LocalDateTime Earliest();                              // 0000-01-01 00:00:00
  static LocalDateTime Latest();                                // 9999-12-31 23:59:59
  bool InRange() const;                                         // within Earliest() to Latest()
  int64_t WholeSeconds() const;
  std::string ToText() const;                                   // "YYYY-MM-DD HH:MM:SS"
  static std::optional<LocalDateTime> Parse(std::string_view text);  // strict inverse of ToText
  static LocalDateTime FromCivil(int year, int month, int day, int hour, int minute, int second);
  static LocalDateTime SystemNow();                             // the machine's local time
};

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

// The wall clock: a start value, moved along by game time and by explicit jumps.
class WallClock {
 public:
  explicit WallClock(LocalDateTime start = LocalDateTime::SystemNow()) : start_(start) {}
  void SetStart(LocalDateTime start) { start_ = start; }
  void Move(double seconds) { offset_ += seconds; }             // jump without game time passing
  void Follow(double game_time) { game_time_ = game_time; }     // game time passed so far
  LocalDateTime Now() const { return LocalDateTime{start_.seconds + offset_ + game_time_}; }

 private:
  LocalDateTime start_;
  double offset_ = 0.0;
  double game_time_ = 0.0;
};

}  // namespace lagoon
