// Ad layout: banner rectangles and the full-screen ad's close control.
#include "engine/ads/ad_layout.h"

#include <algorithm>

namespace lagoon {

namespace {

constexpr float kDpPerInch = 160.0f;
constexpr float kCloseDp = 48.0f;        // a finger's width
constexpr float kCloseMarginDp = 12.0f;
constexpr float kMostCloseWidth = 0.12f;  // of the screen's width: on a small screen it stays a corner's
constexpr float kFingerMm = 7.0f;         // the least a press can be aimed at
constexpr float kMmPerInch = 25.4f;

}  // namespace

// Each side is held to at least one pixel, and a dpi of zero or less counts as density 1, so later
// divisions by density are never by zero. At 420 dpi the density is 2.625. A safe area lacking
// width or height is left unset, which SafeRect reads as the whole screen.
AdScreen AdScreenOf(const PlatformInfo& platform) {
  AdScreen screen;
  screen.size = Vec2(std::max(platform.screen_size.x, 1.0f), std::max(platform.screen_size.y, 1.0f));
  screen.density = platform.dpi > 0.0f ? platform.dpi / kDpPerInch : 1.0f;
  const PixelRect& safe = platform.safe_area;
  if (safe.width > 0.0f && safe.height > 0.0f) {
    screen.safe_origin = Vec2(safe.x, safe.y);
    screen.safe_size = Vec2(safe.width, safe.height);
  }
  return screen;
}

namespace {

// The safe area, or the whole screen when none is set.
AdRect SafeRect(const AdScreen& screen) {
  if (screen.safe_size.x > 0.0f && screen.safe_size.y > 0.0f) {
    return AdRect{screen.safe_origin, screen.safe_origin + screen.safe_size};
  }
  return AdRect{Vec2(0.0f), screen.size};
}

}  // namespace

// Both limits belong to the lower step: exactly 720 dp still gives 50. A 2340 px screen at density
// 2.625 is about 891 dp tall and gets 90.
int32_t SmartBannerHeightDp(float screen_height_dp) {
  if (screen_height_dp <= 400.0f) return 32;
  if (screen_height_dp <= 720.0f) return 50;
  return 90;
}

AdRect BannerFrame(AdSize size, AdPosition position, const AdScreen& screen) {
  Vec2 extent(0.0f);
  if (size.full_width) {
    const float height_dp = static_cast<float>(SmartBannerHeightDp(screen.size.y / screen.density));
    extent = Vec2(screen.size.x, height_dp * screen.density);
  } else {
    // Negative sizes count as zero, giving an empty rectangle rather than an inverted one.
    extent = Vec2(static_cast<float>(std::max(size.width_dp, 0)), static_cast<float>(std::max(size.height_dp, 0))) *
             screen.density;
    // Both sides shrink together, keeping the shape: 840 x 131.25 px on a 600 px screen becomes
    // 600 x 93.75.
    if (extent.x > screen.size.x) extent *= screen.size.x / extent.x;
  }
  const AdRect safe = SafeRect(screen);
  const Vec2 room = safe.max - safe.min;
  // The safe area can be narrower than the screen, so even a full-width banner may shrink here,
  // its height with it: 1080 x 236.25 in 1000 px of room becomes 1000 x 218.75.
  if (extent.x > room.x && extent.x > 0.0f) extent *= room.x / extent.x;
  // Height alone is cut here, without rescaling the width.
  extent.y = std::min(extent.y, room.y);
  const float left = safe.min.x;
  const float centre_x = safe.min.x + (room.x - extent.x) * 0.5f;
  const float right = safe.max.x - extent.x;
  const float top = safe.max.y - extent.y;
  const float centre_y = safe.min.y + (room.y - extent.y) * 0.5f;
  const float bottom = safe.min.y;
  // A position outside the enum's values matches no case and keeps this top centre corner.
  Vec2 corner(centre_x, top);
  switch (position) {
    case AdPosition::Top: corner = Vec2(centre_x, top); break;
    case AdPosition::Bottom: corner = Vec2(centre_x, bottom); break;
    case AdPosition::TopLeft: corner = Vec2(left, top); break;
    case AdPosition::TopRight: corner = Vec2(right, top); break;
    case AdPosition::BottomLeft: corner = Vec2(left, bottom); break;
    case AdPosition::BottomRight: corner = Vec2(right, bottom); break;
    case AdPosition::Center: corner = Vec2(centre_x, centre_y); break;
  }
  return AdRect{corner, corner + extent};
}

AdRect CloseControl(const AdScreen& screen) {
  // At density 2.625 the 48 dp side is 126 px; a 720 px wide screen caps it at 86.4.
  const float side = std::min(kCloseDp * screen.density, screen.size.x * kMostCloseWidth);
  const float margin = kCloseMarginDp * screen.density;
  const AdRect safe = SafeRect(screen);
  const Vec2 max(safe.max.x - margin, safe.max.y - margin);
  return AdRect{max - Vec2(side), max};
}

AdRect CloseTarget(const AdScreen& screen) {
  const AdRect drawn = CloseControl(screen);
  // 7 mm is about 44 dp, or 115.7 px at density 2.625.
  const float finger = kFingerMm / kMmPerInch * kDpPerInch * screen.density;
  const Vec2 half = glm::max(drawn.max - drawn.min, Vec2(finger)) * 0.5f;
  const Vec2 centre = (drawn.min + drawn.max) * 0.5f;
  // Moved in, not cut, where it would reach past the screen's edge.
  const Vec2 side = glm::min(half * 2.0f, screen.size);
  // Since side never exceeds the screen, the upper limit here can't fall below zero.
  const Vec2 min = glm::clamp(centre - half, Vec2(0.0f), screen.size - side);
  return AdRect{min, min + side};
}

}  // namespace lagoon
