// When the window draws its next frame. Frames come at most at the display's refresh (60 Hz
// where it cannot be read), paced here whenever the present does not wait for the display
// itself; after a while with nothing stirring (no touch, nothing in motion the player started)
// they come at the idle rate, and the first stir brings the full rate back at once. Times are
// seconds on any steady clock.
#pragma once

namespace lagoon {

struct FramePacing {
  double refresh_hz = 0.0;     // the display's; 0 when it cannot be read
  bool present_waits = false;  // the present waits for the display (vsync granted)
  int idle_fps = 30;           // the rate at rest; 0 keeps the full rate
  double rest_after_seconds = 10.0;
};

class FramePacer {
 public:
  static constexpr double kFallbackRefreshHz = 60.0;

  explicit FramePacer(FramePacing pacing);

  // When the next frame should start: now or later.
  double NextFrameAt() const { return next_; }
  // A touch, a key or a change of the window: the next frame comes now, at the full rate.
  void Wake(double now);
  // A frame has been presented at `now`; `stirred`: something moved that keeps the full rate.
  void FrameDone(bool stirred, double now);
  bool Resting() const { return resting_; }
  // Seconds between frames at the current rate.
  double Period() const;

 private:
  FramePacing pacing_;
  double full_period_;
  double idle_period_;  // 0: never rests
  double next_ = 0.0;
  double last_stir_ = 0.0;
  bool started_ = false;
  bool resting_ = false;
};

}  // namespace lagoon
