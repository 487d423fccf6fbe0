// DeviceProfile: the shape of a real phone or tablet (screen size, density, safe area and
// cut-outs), so that any screen can be tried on the desktop or headless.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/platform_info.h"

namespace lagoon {

struct DeviceProfile {
  std::string_view name;
  std::string_view description;
  Vec2 screen_size{0.0f};              // pixels, portrait
  float dpi = 0.0f;
  PixelRect safe_area;                 // in screen_size pixels
  std::vector<ScreenCutout> cutouts;   // in screen_size pixels
  float screen_corner_radius = 0.0f;
};

// Every known profile, in the order --list-devices prints them.
std::span<const DeviceProfile> DeviceProfiles();
const DeviceProfile* FindDeviceProfile(std::string_view name);
// The table --list-devices prints: one line a profile.
std::string DeviceProfileTable();

// The screen as the platform reports it, for a screen of `screen_size` pixels: a profile's
// safe area and cut-outs scale with the screen (a window may show the phone smaller), and
// `safe_area` (in the pixels of `design_size`, the screen the numbers were given for)
// replaces the profile's. Without either the whole screen is safe.
struct ScreenShape {
  const DeviceProfile* profile = nullptr;
  std::optional<PixelRect> safe_area;
  Vec2 design_size{0.0f};
};
void ApplyScreenShape(const ScreenShape& shape, Vec2 screen_size, PlatformInfo& platform);

// Parses "X,Y,W,H" (pixels, numbers >= 0); nullopt when it is not that.
std::optional<PixelRect> ParsePixelRect(std::string_view text);

}  // namespace lagoon
