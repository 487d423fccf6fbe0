// The soak run: hours of game time at the fixed step under random input from a seeded
// generator (touches with drags, command clicks, app pause and resume, wall clock moves),
// printing memory and the log and sound records at the start, every game hour and the end.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>

#include "bench_session.h"
#include "engine/base/decimal.h"

namespace lagoon::bench {
namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr double kDay = 24.0 * kSecondsPerHour;
// Every button of the interface, open or hidden: a click on a hidden one is a miss, as a
// player's tap would be.
constexpr std::array<std::string_view, 17> kButtons = {
    "ButtonBall",   "ButtonClose", "ButtonCollection", "ButtonFood",  "ButtonHand",   "ButtonSelect",
    "ButtonSwimRing", "ButtonToy", "ButtonToySub",     "ButtonWave",  "ButtonWhistle",
    "ButtonTrick0", "ButtonTrick1", "ButtonTrick2", "ButtonTrick3", "ButtonTrick4", "ButtonTrick5"};

struct Memory {
  long rss_kib = 0;   // resident now
  long peak_kib = 0;  // highest resident so far
};

Memory ReadMemory() {
  Memory memory;
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") status >> memory.rss_kib;
    if (key == "VmHWM:") status >> memory.peak_kib;
  }
  return memory;
}

struct Counts {
  long touches = 0;
  long clicks = 0;
  long missed_clicks = 0;
  long pauses = 0;
  long clock_moves = 0;
};

void Report(const char* when, Session& session) {
  const Memory memory = ReadMemory();
  const auto& log = session.GetLog().Lines();
  const auto& audio = session.Audio().History();
  std::printf("%-8s game %7.0f s  rss %7ld KiB  peak rss %7ld KiB  log %zu (+%llu dropped)  audio %zu (+%llu dropped)\n",
              when, session.GetScene().Clock().Time(), memory.rss_kib, memory.peak_kib, log.size(),
              static_cast<unsigned long long>(log.Dropped()), audio.size(),
              static_cast<unsigned long long>(audio.Dropped()));
  std::fflush(stdout);
}

// A whole positive number or decimal, nothing after it.
template <typename Number>
bool ParseNumber(std::string_view text, Number& out) {
  if constexpr (std::is_floating_point_v<Number>) {
    Number value{};
    if (!ParseDecimal(text, value) || !(value > 0)) return false;
    out = value;
    return true;
  } else {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out > 0;
  }
}

int Run(double hours, uint64_t seed) {
  auto session = MakeSession(seed);
  Scene& scene = session->GetScene();
  std::mt19937_64 random(seed);
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  auto frames = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const Vec2 screen{1080.0f, 2340.0f};
  auto screen_point = [&] {
    return Vec2(static_cast<float>(uniform(0.0, screen.x)), static_cast<float>(uniform(0.0, screen.y)));
  };

  std::printf("soak: seed %llu, %.2f h of game time at 1/60 s a frame\n", static_cast<unsigned long long>(seed), hours);
  session->Frames(60 * 60);  // the first minute: everything loaded and started
  Report("start", *session);

  const double end_time = hours * kSecondsPerHour;
  double next_report = kSecondsPerHour;
  int hour = 0;
  Counts counts;
  bool paused = false;
  const auto wall_start = std::chrono::steady_clock::now();
  while (scene.Clock().Time() < end_time) {
    const double roll = uniform(0.0, 1.0);
    if (roll < 0.40) {  // a touch: press, drag about for up to a second and a half, release
      ++counts.touches;
      Vec2 at = screen_point();
      session->Press(at);
      session->Step();
      for (int held = frames(0, 90); held > 0; --held) {
        at = glm::clamp(at + Vec2(static_cast<float>(uniform(-40.0, 40.0)), static_cast<float>(uniform(-40.0, 40.0))),
                        Vec2(0.0f), screen);
        session->Drag(at);
        session->Step();
      }
      session->Release();
      session->Step();
    } else if (roll < 0.65) {
      ++counts.clicks;
      const std::string_view name = kButtons[static_cast<size_t>(frames(0, static_cast<int>(kButtons.size()) - 1))];
      if (!session->Click(name).empty()) ++counts.missed_clicks;
    } else if (roll < 0.70) {
      paused = !paused;
      counts.pauses += paused ? 1 : 0;
      scene.NotifyPause(paused);
    } else if (roll < 0.73) {
      ++counts.clock_moves;
      scene.Wall().Move(uniform(-kDay, 3.0 * kDay));
    }
    session->Frames(frames(1, 120));  // the player's pause between actions
    if (scene.Clock().Time() >= next_report) {
      const std::string label = "hour " + std::to_string(++hour);
      Report(label.c_str(), *session);
      next_report += kSecondsPerHour;
    }
  }
  if (paused) scene.NotifyPause(false);
  const double wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  Report("end", *session);
  std::printf("input: %ld touches, %ld clicks (%ld on hidden buttons), %ld pauses, %ld clock moves; %.1f s of wall time\n",
              counts.touches, counts.clicks, counts.missed_clicks, counts.pauses, counts.clock_moves, wall_seconds);
  EndSession(session);
  return 0;
}

}  // namespace
}  // namespace lagoon::bench

int main(int argc, char** argv) {
  double hours = 3.0;
  uint64_t seed = 1;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view flag = argv[i];
    const std::string_view value = i + 1 < argc ? argv[i + 1] : "";
    const bool good = (flag == "--hours" && lagoon::bench::ParseNumber(value, hours)) ||
                      (flag == "--seed" && lagoon::bench::ParseNumber(value, seed));
    if (!good) {
      std::fprintf(stderr, "lagoon_soak: %s: bad or missing value (usage: lagoon_soak [--hours H] [--seed N])\n", argv[i]);
      return 2;
    }
  }
  return lagoon::bench::Run(hours, seed);
}
