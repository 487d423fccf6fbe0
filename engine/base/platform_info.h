// PlatformInfo: what the game may ask of the device it runs on (language, operating
// system, screen). Plain data: the platform layer fills it, the scene hands it out.
#pragma once

#include <string>
#include <vector>

#include "engine/base/vec.h"

namespace lagoon {

// A rectangle of the screen in pixels, origin at the bottom-left.
struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const PixelRect&) const = default;
};

// A part of the screen that shows nothing (a notch, a camera hole): a rectangle with rounded
// corners; a radius of half the width and height makes it a circle.
struct ScreenCutout {
  PixelRect rect;
  float corner_radius = 0.0f;
};

struct PlatformInfo {
  std::string language_code = "en";  // ISO 639-1, lower case: "ja", "en", ...
  std::string os_description;
  bool is_android = false;
  Vec2 screen_size{1080.0f, 2340.0f};  // pixels
  float dpi = 420.0f;
  // Where nothing of the screen is cut away or covered; empty (the default) means the
  // whole screen, so a screen can change size without a safe area to follow it.
  PixelRect safe_area;
  std::vector<ScreenCutout> cutouts;
  float screen_corner_radius = 0.0f;   // rounded display corners, pixels
};

// The safe area in effect: the whole screen when none is set. A nonsense one (NaN, say) is
// passed on as it is: what reads it decides what to do with it.
inline PixelRect SafeAreaOf(const PlatformInfo& platform) {
  const PixelRect& area = platform.safe_area;
  if (!(area == PixelRect{})) return area;
  return PixelRect{0.0f, 0.0f, platform.screen_size.x, platform.screen_size.y};
}

}  // namespace lagoon
