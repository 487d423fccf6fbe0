// Screen clearance: rectangles and circles against the screen's rounded outline and cut-outs,
// and rectangles against each other.
#include "app/screen_clearance.h"

#include <algorithm>
#include <cmath>

namespace lagoon {

namespace {

// Half a millimetre: a glow that close to the bezel already looks cut by it.
constexpr float kMarginMillimetres = 0.5f;
// Less than this shared, in pixels on either axis, is a touch, not an overlap.
constexpr float kOverlapSliver = 0.5f;

// Signed distance from `p` to a rectangle with rounded corners: negative inside.
float RoundedBoxDistance(Vec2 p, const PixelRect& rect, float radius) {
  const Vec2 half(rect.width * 0.5f, rect.height * 0.5f);
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const Vec2 q = glm::abs(p - (Vec2(rect.x, rect.y) + half)) - (half - Vec2(r));
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

float ClearanceMargin(const PlatformInfo& platform) {
  const float dpi = std::isfinite(platform.dpi) ? std::max(platform.dpi, 0.0f) : 0.0f;
  return dpi / 25.4f * kMarginMillimetres;
}

bool ClearOfScreenShape(const UiFootprint& footprint, const PlatformInfo& platform) {
  const float margin = ClearanceMargin(platform);
  const float corner = std::isfinite(platform.screen_corner_radius) ? platform.screen_corner_radius : 0.0f;
  const PixelRect screen{0.0f, 0.0f, platform.screen_size.x, platform.screen_size.y};
  for (const Vec2& c : footprint.corners) {
    if (!Finite(c)) return platform.cutouts.empty() && !(corner > 0.0f);  // nothing sensible to place
  }
  Vec2 lo = footprint.corners[0];
  Vec2 hi = footprint.corners[0];
  for (const Vec2& c : footprint.corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  if (footprint.round) {
    const Vec2 centre = 0.5f * (footprint.corners[0] + footprint.corners[2]);
    const float radius = 0.5f * std::min(glm::length(footprint.corners[3] - footprint.corners[0]),
                                         glm::length(footprint.corners[1] - footprint.corners[0]));
    if (corner > 0.0f && RoundedBoxDistance(centre, screen, corner) > -(radius + margin)) return false;
    for (const ScreenCutout& cutout : platform.cutouts) {
      if (RoundedBoxDistance(centre, cutout.rect, cutout.corner_radius) < radius + margin) return false;
    }
    return true;
  }
  // The screen's outline, shrunk by the margin, is convex: the rectangle is inside when its
  // corners are.
  if (corner > 0.0f) {
    for (const Vec2& c : footprint.corners) {
      if (RoundedBoxDistance(c, screen, corner) > -margin) return false;
    }
  }
  // A cut-out is small against the UI: the rectangle's bounds must miss it, grown by the margin.
  for (const ScreenCutout& cutout : platform.cutouts) {
    const PixelRect& r = cutout.rect;
    if (lo.x < r.x + r.width + margin && hi.x > r.x - margin && lo.y < r.y + r.height + margin && hi.y > r.y - margin) {
      return false;
    }
  }
  return true;
}

PixelRect FootprintBounds(const UiFootprint& footprint) {
  Vec2 lo = footprint.corners[0];
  Vec2 hi = footprint.corners[0];
  for (const Vec2& c : footprint.corners) {
    if (!Finite(c)) return PixelRect{};
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return PixelRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

PixelRect ClipRect(const PixelRect& rect, const PixelRect& clip) {
  const float x0 = std::max(rect.x, clip.x);
  const float y0 = std::max(rect.y, clip.y);
  const float x1 = std::min(rect.x + rect.width, clip.x + clip.width);
  const float y1 = std::min(rect.y + rect.height, clip.y + clip.height);
  if (!(x1 > x0 && y1 > y0)) return PixelRect{};
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

bool RectsOverlap(const PixelRect& a, const PixelRect& b) {
  const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float up = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return across > kOverlapSliver && up > kOverlapSliver;
}

}  // namespace lagoon
