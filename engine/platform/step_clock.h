// The game clock of real-time play: the game always advances in fixed steps, as many as the
// real time since the last presented frame asks for, so play speed does not depend on the
// display's refresh rate.
#pragma once

namespace lagoon {

class StepClock {
 public:
  // `max_steps`: at most this many steps per presented frame; a longer stall (a debugger, a
  // dragged window) is dropped rather than caught up.
  explicit StepClock(double step_seconds, int max_steps = 4) : step_(step_seconds), max_steps_(max_steps) {}

  // Real seconds since the last call; returns the steps to run now.
  int Advance(double real_seconds);
  void Reset() { accumulated_ = 0.0; }

 private:
  double step_;
  int max_steps_;
  double accumulated_ = 0.0;
};

}  // namespace lagoon
