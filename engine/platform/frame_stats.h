// Frame statistics of a windowed run: the CPU time of every frame, its draw calls and the time
// between presents, and
// the figures printed by --stats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lagoon {

// The p-th percentile (0..100) of `values`, linearly interpolated between the closest ranks;
// 0 for no values.
double Percentile(std::vector<double> values, double p);

class FrameStats {
 public:
  void AddFrame(double cpu_seconds, int draw_calls);
  // The real time from the last present to this one: how evenly the frames come.
  void AddInterval(double seconds) { intervals_.push_back(seconds); }
  void SetStartup(double seconds) { startup_seconds_ = seconds; }
  int64_t Frames() const { return static_cast<int64_t>(cpu_seconds_.size()); }
  double MedianMs() const { return Percentile(cpu_seconds_, 50.0) * 1000.0; }
  double P99Ms() const { return Percentile(cpu_seconds_, 99.0) * 1000.0; }
  double MeanDrawCalls() const;
  int MaxDrawCalls() const { return max_draw_calls_; }
  // One block of lines for the terminal.
  std::string Report() const;

 private:
  std::vector<double> cpu_seconds_;
  std::vector<double> intervals_;
  int64_t draw_calls_total_ = 0;
  int max_draw_calls_ = 0;
  double startup_seconds_ = -1.0;  // not presented yet
};

}  // namespace lagoon
