// The fixed-step accumulator that turns real time into 1/60 s game steps.
#include "engine/platform/step_clock.h"

#include <cmath>

namespace lagoon {

int StepClock::Advance(double real_seconds) {
  if (!(step_ > 0.0)) return 0;
  if (std::isfinite(real_seconds) && real_seconds > 0.0) accumulated_ += real_seconds;
  // A frame that comes a hair early still takes its step: a 60 Hz display whose frames jitter
  // around 1/60 s would otherwise alternate between no step and two. The debt is kept in the
  // accumulator, so time is neither gained nor lost.
  const double tolerance = step_ * 0.05;
  const double due = std::floor((accumulated_ + tolerance) / step_);
  if (due > static_cast<double>(max_steps_)) {
    accumulated_ = 0.0;
    return max_steps_;
  }
  const int steps = static_cast<int>(due);
  accumulated_ -= static_cast<double>(steps) * step_;
  return steps;
}

}  // namespace lagoon
