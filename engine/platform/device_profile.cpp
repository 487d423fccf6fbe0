// The device profiles: the table of phone shapes, and fitting one to a screen.
#include "engine/platform/device_profile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/base/decimal.h"

namespace lagoon {

namespace {

// Shapes of common phones: a notch at the top centre, a camera hole, rounded corners and the
// system bars the safe area keeps clear of.
const std::vector<DeviceProfile>& Table() {
  // Built on the first call and kept until the program ends, so the spans and pointers handed out
  // from it stay valid. Rectangles measure y from the bottom: the notch starts at 2226 and is 114
  // high, reaching the screen's top at 2340, while its safe area ends below it at 48 + 2160 =
  // 2208.
  static const std::vector<DeviceProfile> table = {
      {"notch", "19.5:9 phone, notch at the top, rounded corners", Vec2(1080.0f, 2340.0f), 409.0f,
       PixelRect{0.0f, 48.0f, 1080.0f, 2160.0f}, {ScreenCutout{PixelRect{280.0f, 2226.0f, 520.0f, 114.0f}, 52.0f}},
       96.0f},
      {"punch-hole", "20:9 phone, camera hole at the top, rounded corners", Vec2(1080.0f, 2400.0f), 400.0f,
       PixelRect{0.0f, 64.0f, 1080.0f, 2216.0f}, {ScreenCutout{PixelRect{508.0f, 2304.0f, 64.0f, 64.0f}, 32.0f}},
       110.0f},
      {"tablet", "4:3 tablet, no cut-outs", Vec2(1536.0f, 2048.0f), 264.0f, PixelRect{0.0f, 0.0f, 1536.0f, 2048.0f}, {},
       0.0f},
      {"plain", "16:9 phone, no cut-outs", Vec2(1080.0f, 1920.0f), 480.0f, PixelRect{0.0f, 0.0f, 1080.0f, 1920.0f}, {},
       0.0f},
  };
  return table;
}

PixelRect Scaled(const PixelRect& rect, Vec2 scale) {
  return PixelRect{rect.x * scale.x, rect.y * scale.y, rect.width * scale.x, rect.height * scale.y};
}

// Strips spaces only, not tabs, and refuses negative numbers. `out` is written only on success.
bool ParseNumber(std::string_view text, float& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  float value = 0.0f;
  if (!ParseDecimal(text, value) || value < 0.0f) return false;
  out = value;
  return true;
}

}  // namespace

std::span<const DeviceProfile> DeviceProfiles() { return Table(); }

// The match is exact, case included; an unknown name gives null, which the caller must check.
const DeviceProfile* FindDeviceProfile(std::string_view name) {
  for (const DeviceProfile& profile : Table()) {
    if (profile.name == name) return &profile;
  }
  return nullptr;
}

std::string DeviceProfileTable() {
  std::string text = "name        screen     dpi  safe area (x,y,w,h)    what\n";
  char line[256];
  for (const DeviceProfile& p : Table()) {
    const std::string size = std::to_string(static_cast<int>(p.screen_size.x)) + "x" +
                             std::to_string(static_cast<int>(p.screen_size.y));
    const std::string safe = std::to_string(static_cast<int>(p.safe_area.x)) + "," +
                             std::to_string(static_cast<int>(p.safe_area.y)) + "," +
                             std::to_string(static_cast<int>(p.safe_area.width)) + "," +
                             std::to_string(static_cast<int>(p.safe_area.height));
    // The widths here match the header's column spacing, so change both together. The temporary
    // strings live until the call ends, which keeps their c_str pointers valid.
    std::snprintf(line, sizeof line, "%-11s %-10s %-4d %-22s %s\n", std::string(p.name).c_str(), size.c_str(),
                  static_cast<int>(p.dpi), safe.c_str(), std::string(p.description).c_str());
    text += line;
  }
  return text;
}

// Clears the old shape, applies the profile if there is one, then lets an explicit safe area
// replace the profile's. With neither, the safe area stays an empty rectangle. The dpi is not
// reset: without a profile it keeps its earlier value.
void ApplyScreenShape(const ScreenShape& shape, Vec2 screen_size, PlatformInfo& platform) {
  platform.screen_size = screen_size;
  platform.cutouts.clear();
  platform.screen_corner_radius = 0.0f;
  platform.safe_area = PixelRect{};
  if (shape.profile != nullptr) {
    const DeviceProfile& p = *shape.profile;
    // The axes may scale differently. The "notch" profile on a 540x2340 screen gives 0.5 across
    // and 1 up: rectangles halve in width only, the dpi takes the larger factor and stays 409, and
    // the corner radius takes the smaller, 96 * 0.5 = 48.
    const Vec2 scale = screen_size / p.screen_size;
    const float radius_scale = std::min(scale.x, scale.y);
    // A screen cut down to a portrait column keeps the device's pixels at full height: the
    // uncut side says how large a pixel is.
    platform.dpi = p.dpi * std::max(scale.x, scale.y);
    platform.safe_area = Scaled(p.safe_area, scale);
    for (const ScreenCutout& cutout : p.cutouts) {
      platform.cutouts.push_back(ScreenCutout{Scaled(cutout.rect, scale), cutout.corner_radius * radius_scale});
    }
    platform.screen_corner_radius = p.screen_corner_radius * radius_scale;
  }
  // The explicit area is in design pixels, and the size checks keep the division below from
  // dividing by zero. A 1080x1920 design on a 540x960 screen halves all four values.
  if (shape.safe_area && shape.design_size.x > 0.0f && shape.design_size.y > 0.0f) {
    platform.safe_area = Scaled(*shape.safe_area, screen_size / shape.design_size);
  }
}

std::optional<PixelRect> ParsePixelRect(std::string_view text) {
  float values[4] = {};
  for (int i = 0; i < 4; ++i) {
    // The first three numbers must each end at a comma; the fourth takes all the text that is
    // left.
    const size_t comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    if (!ParseNumber(text.substr(0, comma), values[i])) return std::nullopt;
    text.remove_prefix(i < 3 ? comma + 1 : comma);
  }
  // The position may be zero but the size may not. Written as a negation, the test also turns away
  // NaN.
  if (!(values[2] > 0.0f && values[3] > 0.0f)) return std::nullopt;
  return PixelRect{values[0], values[1], values[2], values[3]};
}

}  // namespace lagoon
