// Fitting the portrait play frame into a drawable, and moving points into it.
#include "engine/base/play_frame.h"

#include <algorithm>
#include <cmath>

namespace lagoon {

PlayFrame FitPlayFrame(int drawable_width, int drawable_height) {
  if (drawable_width < 1 || drawable_height < 1) return {};
  const double widest = std::floor(static_cast<double>(drawable_height) * kWidestPortraitAspect);
  const int width = std::clamp(static_cast<int>(std::min<double>(widest, drawable_width)), 1, drawable_width);
  return {(drawable_width - width) / 2, 0, width, drawable_height};
}

bool FrameContains(const PlayFrame& frame, Vec2 p) {
  return p.x >= static_cast<float>(frame.x) && p.x < static_cast<float>(frame.x + frame.width) &&
         p.y >= static_cast<float>(frame.y) && p.y < static_cast<float>(frame.y + frame.height);
}

Vec2 ToFramePixels(const PlayFrame& frame, Vec2 p) {
  const Vec2 local(p.x - static_cast<float>(frame.x), p.y - static_cast<float>(frame.y));
  // NaN stays out: it fails every comparison and lands on the low edge.
  const float x = local.x > 0.0f ? std::min(local.x, static_cast<float>(frame.width)) : 0.0f;
  const float y = local.y > 0.0f ? std::min(local.y, static_cast<float>(frame.height)) : 0.0f;
  return Vec2(x, y);
}

}  // namespace lagoon
