// Frame statistics: CPU frame-time percentiles, draw calls, start-up time.
#include "engine/platform/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lagoon {

// Keeps every frame's CPU time and works the figures out only when asked. Percentile sorts its own
// copy, so the stored samples stay in order of arrival, and one Report sorts four times. The frame
// count is the number of CPU times; intervals do not add to it.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  const double clamped = std::clamp(std::isfinite(p) ? p : 0.0, 0.0, 100.0);
  std::sort(values.begin(), values.end());
  // The rank may fall between two samples: for 10, 20, 30, 40 at p = 50 it is 1.5, which gives 25.
  const double rank = clamped / 100.0 * static_cast<double>(values.size() - 1);
  const size_t below = static_cast<size_t>(std::floor(rank));
  // At p = 100 `below` is already the last index.
  const size_t above = std::min(below + 1, values.size() - 1);
  const double fraction = rank - static_cast<double>(below);
  return values[below] + (values[above] - values[below]) * fraction;
}

void FrameStats::AddFrame(double cpu_seconds, int draw_calls) {
  cpu_seconds_.push_back(cpu_seconds);
  draw_calls_total_ += draw_calls;
  max_draw_calls_ = std::max(max_draw_calls_, draw_calls);
}

double FrameStats::MeanDrawCalls() const {
  return cpu_seconds_.empty() ? 0.0 : static_cast<double>(draw_calls_total_) / static_cast<double>(Frames());
}

std::string FrameStats::Report() const {
  char text[512];
  // A start-up time never set is negative and prints as -1.
  const int startup_ms = startup_seconds_ >= 0.0 ? static_cast<int>(std::lround(startup_seconds_ * 1000.0)) : -1;
  std::snprintf(text, sizeof text,
                "frames: %lld\n"
                "cpu frame time: median %.2f ms, p99 %.2f ms\n"
                "time between frames: median %.2f ms, p99 %.2f ms\n"
                "draw calls per frame: %.1f (max %d)\n"
                "start-up to first frame: %d ms\n",
                static_cast<long long>(Frames()), MedianMs(), P99Ms(), Percentile(intervals_, 50.0) * 1000.0,
                Percentile(intervals_, 99.0) * 1000.0, MeanDrawCalls(), MaxDrawCalls(), startup_ms);
  return text;
}

}  // namespace lagoon
