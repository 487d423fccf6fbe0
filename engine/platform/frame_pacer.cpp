// Frame deadlines: a steady cadence at the full or the idle rate, never caught up after a stall.
#include "engine/platform/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace lagoon {

FramePacer::FramePacer(FramePacing pacing) : pacing_(pacing) {
  // A rate that cannot be read, or that no display has, is taken as the usual 60 Hz.
  const double hz = std::isfinite(pacing.refresh_hz) && pacing.refresh_hz >= 20.0 && pacing.refresh_hz <= 1000.0
                        ? pacing.refresh_hz
                        : kFallbackRefreshHz;
  full_period_ = 1.0 / hz;
  idle_period_ = pacing.idle_fps > 0 ? std::max(full_period_, 1.0 / pacing.idle_fps) : 0.0;
}

double FramePacer::Period() const { return resting_ ? idle_period_ : full_period_; }

void FramePacer::Wake(double now) {
  last_stir_ = now;
  if (!resting_) return;
  resting_ = false;
  next_ = now;
}

void FramePacer::FrameDone(bool stirred, double now) {
  if (!started_ || stirred) last_stir_ = now;
  started_ = true;
  resting_ = idle_period_ > 0.0 && now - last_stir_ >= pacing_.rest_after_seconds;
  if (!resting_ && pacing_.present_waits) {
    next_ = now;  // the display's own wait paces the frames
    return;
  }
  // Frame k is due at start + k periods, so the cadence keeps even; after a stall of more than
  // a period the next frame comes at once and the cadence starts again from there.
  next_ += Period();
  if (next_ < now - Period()) next_ = now;
}

}  // namespace lagoon
